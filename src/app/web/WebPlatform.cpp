#include "app/web/WebPlatform.h"

#include <emscripten.h>

#include <utility>

// The page's half (library.js).
extern "C" {
int longshot_web_open(const char* address);
void longshot_web_keep_awake(int on);
void longshot_web_store_committed();
}

namespace web {

namespace {
std::function<bool()>& Frame() {
  static std::function<bool()> frame;
  return frame;
}

void Tick(void*) {
  if (Frame() && !Frame()()) {
    emscripten_cancel_main_loop();
    Frame() = nullptr;
  }
}
}  // namespace

void RunMainLoop(std::function<bool()> frame) {
  Frame() = std::move(frame);
  // 0 frames per second: the browser's animation frame paces the loop (its vsync). Simulating an infinite
  // loop keeps the caller's stack, and every object on it, alive.
  emscripten_set_main_loop_arg(Tick, nullptr, 0, 1);
  __builtin_unreachable();
}

bool OpenAddress(const std::string& address) {
  return longshot_web_open(address.c_str()) != 0;
}

void KeepScreenAwake(bool on) {
  longshot_web_keep_awake(on ? 1 : 0);
}

void StoreCommitted() {
  longshot_web_store_committed();
}

}  // namespace web

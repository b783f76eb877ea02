#pragma once
// What the page does for the game where a desktop's window system would: the frame loop, opening an
// address, keeping the screen awake and keeping the data folder across reloads. Built into the browser
// program only; the page's script (index.html) does the browser's half of each.
#include <functional>
#include <string>

namespace web {

// Runs `frame` once per display refresh (the browser's animation frame) until it returns false. Never
// returns: the page goes on running the game after main() would have ended. Whatever the caller's
// stack holds stays valid.
[[noreturn]] void RunMainLoop(std::function<bool()> frame);

// Opens an address in a new tab; false when the browser refused (a pop-up blocker).
bool OpenAddress(const std::string& address);

// Asks the browser to keep the screen on (a wake lock, taken again whenever the page comes back).
void KeepScreenAwake(bool on);

// A change to the store was committed: the page starts copying the data folder to IndexedDB at once.
void StoreCommitted();

}  // namespace web

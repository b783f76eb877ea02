/*
 * Answers the page's questions about the running game as JSON text. One call resolves a scenario
 * target against the current engine, the other lists the key-value store. Both leave their text in
 * one shared string and return a pointer into it, so each call invalidates the previous answer.
 */
#include "app/web/WebQueries.h"

#include <emscripten.h>

#include <string>

#include "app/headless/Targets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DefaultStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/RectLayout.h"

namespace web {

namespace {
// Not owned: it must be set back to null before the engine is destroyed.
engine::Engine* queried = nullptr;
std::string answer;  // the last answer: the page copies it out before it asks again
}  // namespace

void AnswerQueriesFrom(engine::Engine* engine) {
  queried = engine;
}

}  // namespace web

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* longshot_web_read(const char* target) {
  engine::Json out;
  if (!web::queried) {
    out["error"] = "the game is not running";
  } else {
    out["scene"] = web::queried->activeSceneName();
    out["frame"] = web::queried->time().frameCount;
    // Parsing without exceptions yields a discarded value on bad text. A plain path must arrive in
    // JSON quotes, and a null target reads as empty text, which is not JSON either.
    const engine::Json parsed = engine::Json::parse(target ? target : "", nullptr, false);
    if (parsed.is_discarded()) {
      out["error"] = "the target is not JSON";
    } else {
      try {
        headless::Targets targets(*web::queried);
        targets.findLabel = [](const std::string& label) -> engine::GameObject* {
          ui::Button* b = ui::FindButtonByLabel(*web::queried, label);
          return b ? &b->gameObject() : nullptr;
        };
        const headless::Resolved r = targets.Resolve(parsed);
        out["found"] = r.found;
        if (!r.found) out["missing"] = r.missing;
        // Targets ending on an object or component have no value, so the key is left out.
        if (r.field || r.isEnabled) out["value"] = r.value;
        if (r.object) {
          const math::Vec3 p = r.object->transform().position();
          out["position"] = {p.x, p.y, p.z};
          out["active"] = r.object->activeInHierarchy();
          // Where a widget is on the screen, in the drawable's pixels (a finger lands there).
          if (const std::optional<gui::Rect> rect = ui::RectLayout::RectOf(*r.object))
            out["rect"] = {rect->x, rect->y, rect->width, rect->height};
        }
      } catch (const std::exception& e) {
        // Bad names arrive here as BadInput; scene and frame stay in the answer beside the error.
        out["error"] = e.what();
      }
    }
  }
  web::answer = out.dump();
  return web::answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* longshot_web_store() {
  // Starts as an object so that an empty store prints {} and not null.
  engine::Json values = engine::Json::object();
  for (const store::KeyValueStore::Entry& e : store::DefaultStore().All()) {
    switch (e.kind) {
      case store::KeyValueStore::Entry::Kind::kInt:
        values[e.key] = e.intValue;
        break;
      case store::KeyValueStore::Entry::Kind::kFloat:
        values[e.key] = e.floatValue;
        break;
      case store::KeyValueStore::Entry::Kind::kText:
        values[e.key] = e.text;
        break;
    }
  }
  engine::Json out;
  out["store"] = std::move(values);
  out["file"] = store::DefaultStore().File().string();
  web::answer = out.dump();
  return web::answer.c_str();
}
}

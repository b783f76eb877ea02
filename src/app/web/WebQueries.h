#pragma once
// What the page's script may ask the running game, for the browser test and for a developer at the
// browser's console: Module.ccall('longshot_web_read', 'string', ['string'], ['"#MouseLook.yaw"']).
// The answer is JSON: {"scene", "frame", "found", "value", "active", "position", "rect"} for a scenario
// target (see app/headless/Targets.h; "rect" is a widget's [x, y, width, height] in the drawable's pixels),
// or {"store": {...}} for longshot_web_store(). Nothing here changes the game.
namespace engine {
class Engine;
}

namespace web {

// The engine the answers come from (null: none, every answer says so).
void AnswerQueriesFrom(engine::Engine* engine);

}  // namespace web

/*
 * Turns the default store's notice text into an object with one component, which draws itself in
 * OnGui and disables itself when its time is up.
 */
#include "app/headless/StoreNotice.h"

#include "platform/engine/Engine.h"
#include "platform/gui/Gui.h"
#include "platform/store/DefaultStore.h"
#include "platform/store/KeyValueStore.h"

namespace headless {

void StoreNotice::ShowIfNotSaving(engine::Engine& engine) {
  const std::string& notice = store::DefaultStore().NotSavingNotice();
  if (notice.empty()) return;
  engine::GameObject* o = engine.CreateObject("StoreNotice");
  o->AddComponent<StoreNotice>()->text = notice;
  // The session calls this before a start scene is loaded, so the object has to survive scene
  // loads.
  engine.DontDestroyOnLoad(o);
}

void StoreNotice::OnGui(gui::Gui& gui) {
  const double now = engine().time().unscaledTime;
  // The clock starts at the first draw, not at creation, so loading time does not eat into
  // `seconds`.
  if (shownSince_ < 0) shownSince_ = now;
  if (now - shownSince_ > seconds) {
    SetEnabled(false);
    return;
  }
  const float h = gui.ScreenHeight();
  const float w = gui.ScreenWidth();
  gui::Style style;
  style.alignment = gui::Alignment::kMiddleCenter;
  style.fontSize = static_cast<int>(h * 0.035f);
  style.wordWrap = true;
  style.normal.background = {0.1f, 0.05f, 0.05f, 0.85f};
  style.normal.textColor = {1, 0.85f, 0.4f, 1};
  // On a 1000 by 1000 screen the strip spans x 100 to 900 and y 840 to 940.
  gui.Box({w * 0.1f, h * 0.84f, w * 0.8f, h * 0.1f}, text, &style);
}

void StoreNotice::Describe(engine::TypeBuilder<StoreNotice>& b) {
  b.Field("text", &StoreNotice::text).Field("seconds", &StoreNotice::seconds);
}

LONGSHOT_REGISTER(StoreNotice);

}  // namespace headless

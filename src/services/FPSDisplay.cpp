/*
 * Smooths the frame time in Tick and draws it as text in OnGui. The two share deltaTime, and OnGui
 * keeps the finished label between passes. OnStart may switch the component off according to the
 * stored setting.
 */
#include "services/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "foundations/PlayerPrefsManager.h"
#include "platform/engine/Engine.h"
#include "platform/gui/Gui.h"

namespace game {

std::string FPSDisplay::Label(float smoothedDelta) {
  char text[64];
  const double ms = static_cast<double>(smoothedDelta) * 1000.0;
  // Before the first tick the time is 0, and the test avoids dividing by it.
  const double fps = smoothedDelta > 0 ? 1.0 / static_cast<double>(smoothedDelta) : 0.0;
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", ms, fps);
  return text;
}

gui::Rect FPSDisplay::Strip(float width, float height) {
  // The product is taken before the division: a height of 1080 gives 2160 / 100 = 21.
  return {0, 0, width, static_cast<float>((2 * static_cast<int>(height)) / 100)};
}

int FPSDisplay::FontSize(float height) {
  return (3 * static_cast<int>(height)) / 100;
}

void FPSDisplay::OnStart() {
  // Read once, so a later change of the setting does not reach a running overlay.
  if (followSetting) SetEnabled(PlayerPrefsManager::IsSet(PlayerPrefsManager::GetShowFPS()));
}

void FPSDisplay::Tick() {
  deltaTime += (engine().time().unscaledDeltaTime - deltaTime) * 0.1f;
}

void FPSDisplay::OnGui(gui::Gui& gui) {
  gui::Style style;
  style.alignment = gui::Alignment::kUpperLeft;
  style.fontSize = FontSize(gui.ScreenHeight());
  const math::Color blue{0, 0, 0.5f, 1};
  style.normal.textColor = blue;
  style.hover.textColor = blue;
  style.active.textColor = blue;
  // The label is rebuilt only when what it shows changes.
  const int tenths = static_cast<int>(std::lround(deltaTime * 10000.0f));
  const int fps = deltaTime > 0 ? static_cast<int>(std::lround(1.0f / deltaTime)) : 0;
  if (tenths != shownTenths_ || fps != shownFps_) {
    label_ = Label(deltaTime);
    shownTenths_ = tenths;
    shownFps_ = fps;
  }
  gui.Label(Strip(gui.ScreenWidth(), gui.ScreenHeight()), label_, &style);
}

void FPSDisplay::Describe(engine::TypeBuilder<FPSDisplay>& b) {
  b.Field("deltaTime", &FPSDisplay::deltaTime).Field("followSetting", &FPSDisplay::followSetting);
}

LONGSHOT_REGISTER(FPSDisplay);

}  // namespace game

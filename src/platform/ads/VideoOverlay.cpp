#include "platform/ads/VideoOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/AdsModule.h"
#include "platform/engine/Engine.h"
#include "platform/gui/Gui.h"

namespace ads {

LONGSHOT_REGISTER(VideoOverlay);

VideoOverlay::Layout VideoOverlay::LayoutFor(float w, float h) {
  // Sized from the screen's height, like the canvases, so it reads the same on a phone and a monitor.
  const float unit = h / 720.0f;
  const float bw = 180 * unit, bh = 64 * unit, margin = 24 * unit;
  return {w - bw - margin, margin, bw, bh};
}

void VideoOverlay::OnGui(gui::Gui& g) {
  auto* module = engine().Find<AdsModule>();
  const VideoOnScreen* video = module ? module->onScreen() : nullptr;
  if (!video) return;
  const float w = g.ScreenWidth(), h = g.ScreenHeight(), unit = h / 720.0f;

  gui::Style screen;
  screen.normal.background = {0.03f, 0.04f, 0.06f, 1};
  g.Box({0, 0, w, h}, "", &screen);
  // A slow colour band across the middle stands in for the advertiser's film.
  const float t = static_cast<float>(video->elapsed);
  gui::Style film;
  film.normal.background = {0.25f + 0.2f * std::sin(t * 1.3f), 0.18f, 0.45f + 0.2f * std::cos(t), 1};
  g.Box({w * 0.15f, h * 0.25f, w * 0.7f, h * 0.5f}, "", &film);

  gui::Style label;
  label.normal.textColor = {1, 0.85f, 0.2f, 1};
  label.fontSize = static_cast<int>(40 * unit);
  label.alignment = gui::Alignment::kMiddleCenter;
  g.Label({0, h * 0.32f, w, 60 * unit}, video->label, &label);

  gui::Style body = label;
  body.normal.textColor = {1, 1, 1, 0.9f};
  body.fontSize = static_cast<int>(26 * unit);
  const int left = static_cast<int>(std::ceil(video->Remaining()));
  g.Label({0, h * 0.5f, w, 50 * unit},
          left > 0 ? "Reward in " + std::to_string(left) + " s" : std::string("Reward earned"), &body);
  // The Audience Network pays on any close; the other two only for a video watched to its end.
  if (video->network != Network::kAudience && left > 0) {
    gui::Style note = body;
    note.normal.textColor = {1, 1, 1, 0.6f};
    note.fontSize = static_cast<int>(18 * unit);
    g.Label({0, h * 0.5f + 56 * unit, w, 36 * unit}, "Closing now gives up the reward", &note);
  }

  const Layout l = LayoutFor(w, h);
  gui::Style close;
  close.normal = {{1, 1, 1, 1}, {0.2f, 0.2f, 0.24f, 0.95f}};
  close.hover = {{1, 1, 1, 1}, {0.35f, 0.35f, 0.4f, 0.95f}};
  close.active = {{1, 1, 1, 1}, {0.5f, 0.2f, 0.2f, 0.95f}};
  close.fontSize = static_cast<int>(26 * unit);
  close.alignment = gui::Alignment::kMiddleCenter;
  if (g.Button({l.closeX, l.closeY, l.closeWidth, l.closeHeight}, kCloseCaption, &close)) {
    module->CloseVideo();
    return;
  }
  // Last, so that the close button keeps its press; invisible, it only takes the taps on the picture.
  gui::Style clear;
  if (g.Button({0, 0, w, h}, "", &clear)) module->ClickVideo();
}

}  // namespace ads

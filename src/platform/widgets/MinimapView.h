#pragma once
// The minimap of the gameplay HUD: a round top-down map centred on the player, with the markers around.
//
// The view is an object of a canvas (its RectLayout gives its rectangle); the front end draws its disc
// and, from blips(), every marker, and the player's own arrow at the centre turned by playerRotation().
// Settings are this component's fields, so each scene sets its own map.
//
// Contract:
// - SetPlayer(object) tells the view which object is the player (the level does so when it spawns the
//   player). Without a player, or outside a canvas, or with a range of 0 or less, blips() is empty.
// - The map shows the ground plane (height ignored) around the player out to range / zoom metres, which
//   reach the edge of the disc inscribed in the rectangle (radius: half its shorter side). A zoom of 0 or
//   less reads 1.
// - rotateWithPlayer: the player's heading points up and the world turns around them; otherwise north
//   (+Z) is up, +X right, and the player's arrow turns instead.
// - A marker beyond the range is drawn on the disc's edge at its bearing (clamped) when clampToEdge, else
//   left out. Markers on the player's own object or below it are left out (the arrow stands for them).
// - Blips are rebuilt in every LateTick of the view, after the other components' (execution order 1000),
//   in the markers' registration order; Refresh() rebuilds them at once. A hidden view keeps the blips
//   of its last frame.
#include <span>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/gui/Rect.h"
#include "platform/widgets/MinimapBlip.h"

namespace widgets {

class MinimapView : public engine::Component {
 public:
  engine::Ref<engine::GameObject> player;
  float range = 60;  // metres from the player to the edge at zoom 1
  float zoom = 1;
  bool rotateWithPlayer = true;
  bool clampToEdge = true;

  void SetPlayer(engine::GameObject* object) { player.Reset(object); }
  void SetZoom(float value) { zoom = value; }

  void Refresh();
  std::span<const MinimapBlip> blips() const { return blips_; }
  // The view's rectangle in screen pixels as of the last rebuild (the blips are relative to it).
  const gui::Rect& rect() const { return rect_; }
  // Degrees clockwise from the map's up of the player's arrow (0 when the map turns with the player).
  float playerRotation() const { return playerRotation_; }

  void OnCreate() override { blips_.reserve(32); }
  void LateTick() override { Refresh(); }

  static void Describe(engine::TypeBuilder<MinimapView>& b) {
    b.Field("player", &MinimapView::player)
        .Field("range", &MinimapView::range)
        .Field("zoom", &MinimapView::zoom)
        .Field("rotateWithPlayer", &MinimapView::rotateWithPlayer)
        .Field("clampToEdge", &MinimapView::clampToEdge);
    b.Op("SetPlayer", &MinimapView::SetPlayer).Op("SetZoom", &MinimapView::SetZoom);
    b.ExecutionOrder(1000);
  }

 private:
  std::vector<MinimapBlip> blips_;
  gui::Rect rect_{};
  float playerRotation_ = 0;
};

}  // namespace widgets

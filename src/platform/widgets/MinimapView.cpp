#include "platform/widgets/MinimapView.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/widgets/MinimapMarker.h"
#include "platform/widgets/MinimapRegistry.h"

namespace widgets {

LONGSHOT_REGISTER(MinimapView);

namespace {

// Heading on the ground plane, degrees clockwise from +Z seen from above (toward +X).
float Yaw(const engine::Transform& t) {
  const math::Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * math::kRadToDeg;
}

// The rectangle of `object` laid out from `canvasObject` down (what ui::RectLayout::RectOf computes,
// without its list of the chain: the view asks every frame).
gui::Rect RectFrom(const engine::GameObject& object, const engine::GameObject& canvasObject,
                   const ui::Canvas& canvas, float scale) {
  if (&object == &canvasObject) return canvas.ScreenRect();
  return ui::ChildRect(object, RectFrom(*object.parent(), canvasObject, canvas, scale), scale);
}

}  // namespace

void MinimapView::Refresh() {
  blips_.clear();
  playerRotation_ = 0;

  // The outermost canvas lays the tree out (an inner one is part of it).
  const engine::GameObject* canvasObject = nullptr;
  const ui::Canvas* canvas = nullptr;
  for (const engine::GameObject* o = &gameObject(); o; o = o->parent()) {
    if (const auto* c = o->GetComponent<ui::Canvas>()) {
      canvas = c;
      canvasObject = o;
    }
  }
  if (!canvas) {
    rect_ = {};
    return;
  }
  const float scale = canvas->ScaleFactor();
  rect_ = RectFrom(gameObject(), *canvasObject, *canvas, scale);

  engine::GameObject* centre = player.Get();
  const float radius = std::min(rect_.width, rect_.height) / 2;
  const float shown = range / (zoom > 0 ? zoom : 1);
  if (!centre || !(shown > 0) || !(radius > 0)) return;

  const float playerYaw = Yaw(centre->transform());
  const float mapYaw = rotateWithPlayer ? playerYaw : 0;
  playerRotation_ = rotateWithPlayer ? 0 : playerYaw;
  const float s = std::sin(mapYaw * math::kDegToRad);
  const float c = std::cos(mapYaw * math::kDegToRad);
  const math::Vec3 origin = centre->transform().position();
  const math::Vec2 middle{rect_.width / 2, rect_.height / 2};
  const float pixelsPerMetre = radius / shown;

  for (MinimapMarker* marker : engine().Get<MinimapRegistry>().markers()) {
    engine::GameObject& object = marker->gameObject();
    if (&object == centre || object.IsChildOf(*centre)) continue;
    const math::Vec3 d = object.transform().position() - origin;
    // The offset along the map's right and up: the map's up is the ground heading mapYaw.
    math::Vec2 local{d.x * c - d.z * s, d.x * s + d.z * c};
    const float distance = glm::length(local);
    bool clamped = false;
    if (distance > shown) {
      if (!clampToEdge) continue;
      local *= shown / distance;
      clamped = true;
    }
    blips_.push_back(MinimapBlip{
        .marker = marker,
        .position = middle + math::Vec2(local.x, -local.y) * pixelsPerMetre,
        .color = marker->color,
        .icon = marker->icon,
        .size = marker->size * scale,
        .rotation = math::DeltaAngle(mapYaw, Yaw(object.transform())),
        .distance = distance,
        .clamped = clamped,
    });
  }
}

}  // namespace widgets

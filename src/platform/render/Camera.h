#pragma once
// A view into the scene: the object's world position and rotation (scale ignored), looking along its
// forward (+Z), +Y up, +X right.
//
// Screen and viewport conventions (shared by the bot, the minimap and the front end):
// - Screen points are in pixels of the engine's screen (Engine::screenWidth/Height), x from the left edge,
//   y from the BOTTOM edge; viewport points are the same in 0..1.
// - The z of a projected point is its depth in world units along the camera's forward (negative: behind the
//   camera, and then x and y are meaningless).
// - ViewMatrix() maps world space to OpenGL eye space (looking down -Z), ProjectionMatrix() is the OpenGL
//   clip projection (depth -1..1). Because our view direction is +Z, the view matrix mirrors Z: its
//   determinant is -1, so the front end must treat clockwise triangles as front-facing.
// - Rays start on the near plane.
//
// Content: {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 60, "isMain": true}
#include <optional>

#include "platform/engine/Registry.h"
#include "platform/math/Math.h"
#include "platform/render/Ray.h"

namespace engine {
class Engine;
}

namespace render {

class Camera : public engine::Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool isMain = false;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units, when orthographic
  math::Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

  // The main camera: the first enabled camera on an active object whose object is tagged "MainCamera",
  // else the first such camera with `isMain` set, else nullptr. "First" is in order of activation.
  static Camera* main(engine::Engine& engine);

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  math::Mat4 ViewMatrix() const;
  math::Mat4 ProjectionMatrix() const;

  math::Vec3 WorldToViewportPoint(const math::Vec3& world) const;
  math::Vec3 WorldToScreenPoint(const math::Vec3& world) const;
  // `point`.z is the depth along forward in world units.
  math::Vec3 ViewportToWorldPoint(const math::Vec3& point) const;
  math::Vec3 ScreenToWorldPoint(const math::Vec3& point) const;
  Ray ViewportPointToRay(const math::Vec2& viewport) const;
  Ray ScreenPointToRay(const math::Vec2& screen) const;

  void OnActivate() override;
  void OnDeactivate() override;

  static void Describe(engine::TypeBuilder<Camera>& b) {
    b.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("isMain", &Camera::isMain)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor);
  }

 private:
  // Half extents of the view at depth 1 (perspective) or absolute (orthographic).
  math::Vec2 HalfExtents() const;
};

}  // namespace render

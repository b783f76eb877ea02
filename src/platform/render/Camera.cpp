/*
 * Converts points between world, viewport and pixel space and builds the view and projection
 * matrices. HalfExtents supplies the view's size to both directions of the conversion, which keeps
 * them inverse to each other, and the screen functions only rescale the viewport ones. Results are
 * computed from the current fields, transform and screen size on every call. Activation puts the
 * camera in the RenderModule's list, which main() searches, and deactivation takes it out.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/render/RenderModule.h"

namespace render {

LONGSHOT_REGISTER(Camera);

namespace {
constexpr float kMinDepth = 1e-6f;
}

Camera* Camera::main(engine::Engine& engine) {
  RenderModule* module = engine.Find<RenderModule>();
  if (!module) return nullptr;
  Camera* marked = nullptr;
  for (Camera* c : module->cameras()) {
    if (c->gameObject().CompareTag("MainCamera")) return c;
    // Only remembered, not returned, because a tagged camera later in the list still takes
    // precedence.
    if (!marked && c->isMain) marked = c;
  }
  return marked;
}

// At least 1, so aspect() and the pixel conversions never divide by zero.
int Camera::pixelWidth() const {
  return std::max(1, engine().screenWidth());
}
int Camera::pixelHeight() const {
  return std::max(1, engine().screenHeight());
}
float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

math::Vec2 Camera::HalfExtents() const {
  if (orthographic) return {orthographicSize * aspect(), orthographicSize};
  // Keeps the tangent positive and finite. A field of view of 90 gives a half height of tan(45°) =
  // 1 at depth 1.
  const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
  const float halfHeight = std::tan(fov * 0.5f * math::kDegToRad);
  return {halfHeight * aspect(), halfHeight};
}

math::Mat4 Camera::ViewMatrix() const {
  const math::Mat4 placement =
      glm::translate(math::Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  const math::Mat4 flipZ = glm::scale(math::Mat4(1), math::Vec3(1, 1, -1));
  // The mirror is applied after the inverse, in camera space: a point 5 units ahead has local z 5
  // and ends at -5.
  return flipZ * glm::inverse(placement);
}

math::Mat4 Camera::ProjectionMatrix() const {
  const float nearPlane = std::max(nearClipPlane, kMinDepth);
  // The far plane must lie beyond the near one or the projection's depth range collapses; near 0.3
  // with far 0.1 uses 0.3003.
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  if (orthographic) {
    const math::Vec2 h = HalfExtents();
    return glm::ortho(-h.x, h.x, -h.y, h.y, nearPlane, farPlane);
  }
  return glm::perspective(std::clamp(fieldOfView, 0.01f, 179.0f) * math::kDegToRad, aspect(), nearPlane,
                          farPlane);
}

// Works in unmirrored camera space, so z stays positive ahead. With a 90 degree view and aspect 1,
// local (1, 0, 2) gives ndc x 0.5 and viewport x 0.75.
math::Vec3 Camera::WorldToViewportPoint(const math::Vec3& world) const {
  const math::Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  const math::Vec2 h = HalfExtents();
  math::Vec2 ndc;
  if (orthographic) {
    ndc = {local.x / h.x, local.y / h.y};
  } else {
    // Keep the division finite for points in the camera's own plane.
    const float depth = std::abs(local.z) < kMinDepth ? std::copysign(kMinDepth, local.z) : local.z;
    ndc = {local.x / (depth * h.x), local.y / (depth * h.y)};
  }
  return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, local.z};
}

math::Vec3 Camera::WorldToScreenPoint(const math::Vec3& world) const {
  const math::Vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

math::Vec3 Camera::ViewportToWorldPoint(const math::Vec3& point) const {
  const math::Vec2 h = HalfExtents();
  const math::Vec2 ndc{point.x * 2 - 1, point.y * 2 - 1};
  // In perspective the view widens with depth, so the offsets are multiplied by it, undoing the
  // division in WorldToViewportPoint.
  const math::Vec3 local = orthographic ? math::Vec3(ndc.x * h.x, ndc.y * h.y, point.z)
                                        : math::Vec3(ndc.x * h.x * point.z, ndc.y * h.y * point.z, point.z);
  return transform().position() + transform().rotation() * local;
}

math::Vec3 Camera::ScreenToWorldPoint(const math::Vec3& point) const {
  return ViewportToWorldPoint(
      {point.x / static_cast<float>(pixelWidth()), point.y / static_cast<float>(pixelHeight()), point.z});
}

Ray Camera::ViewportPointToRay(const math::Vec2& viewport) const {
  const float nearPlane = std::max(nearClipPlane, kMinDepth);
  const math::Vec3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearPlane});
  if (orthographic) return {origin, transform().forward()};
  // Depth 1 is arbitrary, as any positive depth lies on the same line. The direction is measured
  // from the camera's position, because `origin` would coincide with `through` when the near plane
  // is at 1.
  const math::Vec3 through = ViewportToWorldPoint({viewport.x, viewport.y, 1});
  return {origin, glm::normalize(through - transform().position())};
}

Ray Camera::ScreenPointToRay(const math::Vec2& screen) const {
  return ViewportPointToRay(
      {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight())});
}

void Camera::OnActivate() {
  engine().Get<RenderModule>().Add(*this);
}
void Camera::OnDeactivate() {
  engine().Get<RenderModule>().Remove(*this);
}

}  // namespace render

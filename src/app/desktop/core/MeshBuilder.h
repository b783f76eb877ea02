#pragma once
// CPU geometry of the primitive meshes a Renderer can show, in the sizes MeshKind.h fixes (a Cube spans
// -0.5..0.5, a Sphere has diameter 1, a Capsule and a Cylinder are 2 high and 1 across along Y, a Plane
// is 10 x 10 in XZ facing +Y, a Quad is 1 x 1 in XY facing -Z).
//
// Contract: every triangle is wound counter-clockwise seen from outside, that is (b - a) × (c - a) points
// the way its vertices' normals point; normals are of unit length. The GPU side relies on it to cull back
// faces (and, because the camera's view matrix mirrors Z, treats clockwise screen triangles as front).
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/MeshKind.h"

namespace desktop {

struct MeshVertex {
  math::Vec3 position{0, 0, 0};
  math::Vec3 normal{0, 1, 0};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
};

// The round meshes (Sphere, Capsule, Cylinder) have `slices` segments around Y (a multiple of 4, at least
// 4; a sphere half as many rings): the full count near, fewer where a mesh covers a few pixels.
inline constexpr int kDetailedSlices = 32;
inline constexpr int kCoarseSlices = 8;
MeshData BuildMesh(render::MeshKind kind, int slices = kDetailedSlices);

}  // namespace desktop

#include "app/desktop/core/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

constexpr float kPi = 3.14159265358979f;

// One ring of a lathe: a circle of `radius` at height `y`; its vertices' normal is
// (normalRadial * cos, normalY, normalRadial * sin) around the ring.
struct Ring {
  float radius;
  float y;
  float normalRadial;
  float normalY;
};

// Turns a profile of rings, listed from the top down, into a closed surface around Y. Consecutive rings
// are joined by quads; a ring listed twice starts a hard edge (its second copy carries the new normals).
// Triangles that would be degenerate (at a pole) are left out.
void Lathe(const std::vector<Ring>& rings, int slices, MeshData& mesh) {
  const auto n = static_cast<std::uint32_t>(slices);
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (const Ring& ring : rings) {
    for (std::uint32_t j = 0; j <= n; ++j) {
      const float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(n);
      const float c = std::cos(theta), s = std::sin(theta);
      math::Vec3 normal{ring.normalRadial * c, ring.normalY, ring.normalRadial * s};
      mesh.vertices.push_back({{ring.radius * c, ring.y, ring.radius * s}, glm::normalize(normal)});
    }
  }
  const std::uint32_t stride = n + 1;
  for (std::uint32_t i = 0; i + 1 < rings.size(); ++i) {
    const bool sameRing = rings[i].radius == rings[i + 1].radius && rings[i].y == rings[i + 1].y;
    if (sameRing) continue;  // the hard edge's two copies are not joined
    for (std::uint32_t j = 0; j < n; ++j) {
      const std::uint32_t a = base + i * stride + j, b = a + 1;
      const std::uint32_t d = a + stride, c = d + 1;
      // The angle runs from +X toward +Z and the profile downward: (b - a) × (d - a) points outward.
      if (rings[i].radius > 0) mesh.indices.insert(mesh.indices.end(), {a, b, d});
      if (rings[i + 1].radius > 0) mesh.indices.insert(mesh.indices.end(), {b, c, d});
    }
  }
}

// Rings of a hemisphere-capped or full sphere: `steps` rings from polar angle phi0 to phi1 (radians from
// +Y), around a centre at height `centreY`.
void SphereRings(float radius, float centreY, float phi0, float phi1, int steps, std::vector<Ring>& out) {
  for (int i = 0; i <= steps; ++i) {
    const float phi = phi0 + (phi1 - phi0) * static_cast<float>(i) / static_cast<float>(steps);
    const float sr = std::sin(phi), cr = std::cos(phi);
    out.push_back({std::abs(sr) < 1e-6f ? 0 : radius * sr, centreY + radius * cr, sr, cr});
  }
}

// Adds a quad of corners a, a + u, a + u + v, a + v whose front is u × v.
void Quad(MeshData& mesh, math::Vec3 a, math::Vec3 u, math::Vec3 v) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  const math::Vec3 n = glm::normalize(glm::cross(u, v));
  mesh.vertices.push_back({a, n});
  mesh.vertices.push_back({a + u, n});
  mesh.vertices.push_back({a + u + v, n});
  mesh.vertices.push_back({a + v, n});
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Cube() {
  MeshData mesh;
  struct Face {
    math::Vec3 n, u, v;  // u × v = n
  };
  const Face faces[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const Face& f : faces)
    Quad(mesh, f.n * 0.5f - f.u * 0.5f - f.v * 0.5f, f.u, f.v);
  return mesh;
}

MeshData Sphere(int slices) {
  MeshData mesh;
  std::vector<Ring> rings;
  SphereRings(0.5f, 0, 0, kPi, slices / 2, rings);
  Lathe(rings, slices, mesh);
  return mesh;
}

MeshData Capsule(int slices) {
  MeshData mesh;
  std::vector<Ring> rings;
  SphereRings(0.5f, 0.5f, 0, kPi / 2, slices / 4, rings);  // top cap, down to the equator at y = 0.5
  SphereRings(0.5f, -0.5f, kPi / 2, kPi, slices / 4,
              rings);  // from the equator at y = -0.5 to the bottom pole
  Lathe(rings, slices, mesh);
  return mesh;
}

MeshData Cylinder(int slices) {
  MeshData mesh;
  Lathe({{0, 1, 0, 1}, {0.5f, 1, 0, 1}, {0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}, {0.5f, -1, 0, -1}, {0, -1, 0, -1}},
        slices, mesh);
  return mesh;
}

MeshData Plane() {
  MeshData mesh;
  constexpr int kCells = 10;
  for (int i = 0; i < kCells; ++i)
    for (int k = 0; k < kCells; ++k)
      Quad(mesh, {-5.0f + static_cast<float>(i), 0, -5.0f + static_cast<float>(k)}, {0, 0, 1}, {1, 0, 0});
  return mesh;
}

MeshData QuadMesh() {
  MeshData mesh;
  Quad(mesh, {-0.5f, -0.5f, 0}, {0, 1, 0}, {1, 0, 0});
  return mesh;
}

}  // namespace

MeshData BuildMesh(render::MeshKind kind, int slices) {
  slices = std::max(slices, 4) / 4 * 4;
  switch (kind) {
    case render::MeshKind::Cube:
      return Cube();
    case render::MeshKind::Sphere:
      return Sphere(slices);
    case render::MeshKind::Capsule:
      return Capsule(slices);
    case render::MeshKind::Cylinder:
      return Cylinder(slices);
    case render::MeshKind::Plane:
      return Plane();
    case render::MeshKind::Quad:
      return QuadMesh();
  }
  return Cube();
}

}  // namespace desktop

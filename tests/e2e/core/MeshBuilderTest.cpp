/*
 * Builds every mesh kind in a table and checks its geometry from the raw vertices and indices.
 * Each mesh must fill its expected box, carry unit normals and have triangles that face outward.
 * Those triangles are also summed into a surface area, compared for the kinds whose area is pinned
 * down here.
 */
#include "app/desktop/core/MeshBuilder.h"

#include <gtest/gtest.h>

namespace {

struct Expected {
  render::MeshKind kind;
  const char* name;
  math::Vec3 min, max;  // the extents MeshKind.h fixes
};

// A flat shape has equal min and max on one axis, so the extent check also proves it flat: Plane
// must stay at y = 0 and Quad at z = 0.
const Expected kMeshes[] = {
    {render::MeshKind::Cube, "Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {render::MeshKind::Sphere, "Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {render::MeshKind::Capsule, "Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {render::MeshKind::Cylinder, "Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {render::MeshKind::Plane, "Plane", {-5, 0, -5}, {5, 0, 5}},
    {render::MeshKind::Quad, "Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
};

// Culling and lighting rely on these: a mesh inside out would vanish or light from behind.
TEST(MeshBuilderTest, EveryMeshHasItsSizeUnitNormalsAndOutwardWinding) {
  for (const Expected& e : kMeshes) {
    SCOPED_TRACE(e.name);
    const desktop::MeshData mesh = desktop::BuildMesh(e.kind);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Starts inverted, so the first vertex replaces both corners; a mesh without vertices keeps
    // these values and fails the extent check.
    math::Vec3 lo{1e9f}, hi{-1e9f};
    for (const desktop::MeshVertex& v : mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(lo[axis], e.min[axis], 1e-4f) << "axis " << axis;
      EXPECT_NEAR(hi[axis], e.max[axis], 1e-4f) << "axis " << axis;
    }
    int inward = 0, degenerate = 0;
    double area = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
      const auto& a = mesh.vertices[mesh.indices[i]];
      const auto& b = mesh.vertices[mesh.indices[i + 1]];
      const auto& c = mesh.vertices[mesh.indices[i + 2]];
      // The cross product points to the side from which a, b, c run counter-clockwise, and its
      // length is twice the triangle's area: legs of 1 and 1 give length 1 and add 0.5.
      const math::Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      // A triangle without area has no direction; its dot product of about 0 would wrongly count
      // as inward below.
      if (glm::length(face) < 1e-9f) {
        ++degenerate;
        continue;
      }
      area += 0.5 * glm::length(face);
      // Summing the three normals compares the winding with the side the corners are lit from as a
      // whole, which suits curved surfaces where each corner's normal differs.
      if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++inward;
      // Closed shapes: the face also points away from the centre.
      if (e.kind != render::MeshKind::Plane && e.kind != render::MeshKind::Quad &&
          glm::dot(face, (a.position + b.position + c.position) / 3.0f) <= 0)
        ++inward;
    }
    EXPECT_EQ(inward, 0);
    EXPECT_EQ(degenerate, 0);
    // Surface areas: a cube 6, a plane 100, a quad 1, a unit-diameter sphere π (within the tessellation).
    switch (e.kind) {
      case render::MeshKind::Cube:
        EXPECT_NEAR(area, 6.0, 1e-4);
        break;
      case render::MeshKind::Plane:
        EXPECT_NEAR(area, 100.0, 1e-3);
        break;
      case render::MeshKind::Quad:
        EXPECT_NEAR(area, 1.0, 1e-5);
        break;
      case render::MeshKind::Sphere:
        EXPECT_NEAR(area, 3.14159, 0.05);
        break;
      // Capsule and Cylinder have no area check; their extents, normals and winding are still
      // tested above.
      default:
        break;
    }
  }
}

}  // namespace

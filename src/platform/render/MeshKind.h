#pragma once
// The primitive shapes a Renderer can show. Every mesh is unit-sized and centred on its object: the
// object's scale gives its size (a Cube spans -0.5..0.5 on each axis, a Sphere has diameter 1, a Capsule
// and a Cylinder are 2 high and 1 across along Y, a Plane is 10 x 10 in XZ facing +Y, a Quad is 1 x 1 in
// XY facing -Z so that a camera looking along +Z sees its front).
namespace render {

enum class MeshKind { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

}  // namespace render

#pragma once
// How the front end composes a material's surface with what lies behind it.
namespace render {

enum class BlendMode {
  Opaque,       // depth-tested and written, alpha ignored
  Transparent,  // alpha-blended over the scene, drawn after opaque surfaces
  Additive,     // added to the scene (flashes, sparks), colour scaled by alpha
};

}  // namespace render

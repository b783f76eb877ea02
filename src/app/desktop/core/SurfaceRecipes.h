#pragma once
// The surfaces a Material may name in its "texture" field, each a recipe that paints a square tile in code
// (the game ships no image files). A tile repeats seamlessly and modulates the material's colour: its
// texels are brightness factors stored as value / kSurfaceGain, so a designer's colour stays the mean
// colour of the surface.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace desktop {

enum class Surface { Brick, Plaster, Concrete, Asphalt, Sand, Corrugated, Wood, Window, Grass, Metal, Tiles };
inline constexpr int kSurfaceCount = 11;
// What a stored texel of 1.0 multiplies a colour by (texels above 1 / kSurfaceGain brighten it).
inline constexpr float kSurfaceGain = 1.6f;

// The surface a texture name means ("brick", "plaster", ...), or nothing for an unknown name.
std::optional<Surface> SurfaceByName(std::string_view name);
// Metres of the world that one tile covers.
float SurfaceTileMetres(Surface surface);

// The tile as `size` × `size` RGBA8 texels (rows top to bottom). `size` is a power of two, at least 16.
// The same call always paints the same tile.
std::vector<std::uint8_t> PaintSurface(Surface surface, int size);
// The next smaller mipmap level of `size` × `size` RGBA8 texels (`size` a power of two above 1): each texel
// the rounded mean of the 2 × 2 it covers, as a bilinear fetch halfway between them gives.
std::vector<std::uint8_t> HalveTexels(const std::vector<std::uint8_t>& texels, int size);

}  // namespace desktop

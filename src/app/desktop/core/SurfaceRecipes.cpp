/*
 * Computes repeating surface tiles from arithmetic alone. PaintSurface finds the recipe in a
 * table, calls its paint function once per texel with u and v between 0 and 1 (v grows downward),
 * and packs the returned brightness factors into bytes, from which HalveTexels derives a half-size
 * level. The painters layer Fbm over Noise over Hash, and a pattern meets itself at the tile's
 * edges because it has a whole number of cells or waves across the tile. Nothing is kept between
 * calls.
 */
#include "app/desktop/core/SurfaceRecipes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace desktop {

namespace {

constexpr float kTau = 6.2831853f;

struct Rgb {
  float r, g, b;
};

// A well-mixed hash of lattice coordinates to 0..1.
float Hash(int x, int y, int seed) {
  // Unsigned arithmetic wraps on overflow where signed arithmetic would be undefined, so negative
  // coordinates are fine here too.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // A float holds 24 bits exactly, so the division loses nothing before it and both 0 and 1 can
  // come out.
  return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

int Wrap(int i, int period) {
  // In C++ the remainder of a negative number is negative, hence the second step: for i = -1 and
  // period 4, -1 + 4 gives 3. The period must be above 0.
  return ((i % period) + period) % period;
}

// Smooth value noise on a lattice of `px` × `py` cells over the tile, so it repeats with the tile. -1..1.
float Noise(float u, float v, int px, int py, int seed) {
  const float x = u * static_cast<float>(px), y = v * static_cast<float>(py);
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
  // Eases the blend so its slope is 0 at both ends of a cell (0.25 becomes 0.156); a plain linear
  // blend would show creases along the lattice.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  // Wrapping the corners is what closes the seam: with px = 4 and u = 0.9, x is 3.6 and the
  // right-hand corner, column 4, reads column 0.
  auto H = [&](int dx, int dy) { return Hash(Wrap(ix + dx, px), Wrap(iy + dy, py), seed); };
  const float a = H(0, 0) + (H(1, 0) - H(0, 0)) * fx;
  const float b = H(0, 1) + (H(1, 1) - H(0, 1)) * fx;
  return (a + (b - a) * fy) * 2 - 1;
}

// Four octaves from `period` cells up, each half as strong. About -1..1.
float Fbm(float u, float v, int period, int seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int o = 0; o < 4; ++o) {
    // Doubling the cell count keeps it whole, so every octave still tiles: period 4 gives 4, 8, 16
    // and 32 cells. The seed step keeps octaves from sharing lattice values.
    sum += weight * Noise(u, v, period << o, period << o, seed + o * 17);
    total += weight;
    weight *= 0.5f;
  }
  return sum / total;
}

Rgb Grey(float f) {
  return {f, f, f};
}

Rgb Brick(float u, float v) {
  constexpr int kRows = 12, kPerRow = 4;
  const float row = v * kRows;
  const int r = static_cast<int>(row);
  const float inRow = row - static_cast<float>(r);
  // Odd rows shift by half a brick. kRows must stay even, or two rows with the same shift would
  // meet across the tile's seam.
  const float shifted = u * kPerRow + (r % 2 ? 0.5f : 0.0f);
  const int c = static_cast<int>(std::floor(shifted));
  const float inBrick = shifted - static_cast<float>(c);
  const float grit = 0.06f * Noise(u, v, 64, 64, 3);
  if (inRow < 0.14f || inBrick < 0.035f) return Grey(1.38f + grit);  // mortar
  // An odd row's last brick is cut by the tile's edge: at u = 0.95 c is 4, which wraps to 0, the
  // brick at u = 0.05, so both halves share one tone.
  const float id = Hash(Wrap(c, kPerRow), r, 11);
  const float tone = 0.8f + 0.3f * id + 0.1f * Fbm(u, v, 8, 5) + grit;
  const float warm = 0.06f * (Hash(Wrap(c, kPerRow), r, 12) - 0.5f);
  // Worn edges: a brick is a little lighter toward its top.
  const float edge = 0.06f * (1 - std::min(1.0f, (inRow - 0.14f) * 6));
  return {tone * (1 + warm) + edge, tone + edge, tone * (1 - warm) + edge};
}

Rgb Plaster(float u, float v) {
  const float stain = std::max(0.0f, Fbm(u, v, 2, 21) - 0.2f);
  return Grey(1.0f + 0.07f * Fbm(u, v, 4, 20) + 0.035f * Noise(u, v, 96, 96, 22) - 0.12f * stain);
}

Rgb Concrete(float u, float v) {
  float f = 1.0f + 0.08f * Fbm(u, v, 4, 30) + 0.04f * Noise(u, v, 128, 128, 31);
  // The pore grid is fixed at 256 cells whatever the tile's size, so a pore is one texel at size
  // 256 and 2 × 2 texels at 512.
  if (Hash(static_cast<int>(u * 256), static_cast<int>(v * 256), 32) > 0.985f) f -= 0.25f;  // pores
  // Panel joints along the tile's edges, and form-tie holes in a grid.
  const float du = std::min(u, 1 - u), dv = std::min(v, 1 - v);
  if (du < 0.006f || dv < 0.006f) f *= 0.7f;
  // Offsets from the nearest quarter of the tile, in quarters. Holes also centre on the tile's
  // edges, where the neighbouring tile supplies the other half.
  const float hu = std::fmod(u * 4 + 0.5f, 1.0f) - 0.5f, hv = std::fmod(v * 4 + 0.5f, 1.0f) - 0.5f;
  if (hu * hu + hv * hv < 0.0012f) f *= 0.65f;
  return Grey(f);
}

Rgb Asphalt(float u, float v) {
  float f = 1.0f + 0.13f * Noise(u, v, 160, 160, 40) + 0.06f * Fbm(u, v, 4, 41);
  const float h = Hash(static_cast<int>(u * 256), static_cast<int>(v * 256), 42);
  if (h > 0.97f) f += 0.3f;  // light chips of stone
  if (h < 0.02f) f -= 0.2f;  // pits
  // The noise passes through 0 along winding curves, so keeping only values close to 0 leaves
  // lines rather than spots.
  const float crack = std::abs(Fbm(u, v, 3, 43));
  if (crack < 0.012f) f *= 0.7f;  // thin cracks
  return Grey(f);
}

Rgb Sand(float u, float v) {
  // Seven whole waves fit down the tile; the noise bends them by shifting the phase and repeats
  // with the tile itself.
  const float ripple = std::sin(kTau * (v * 7 + 0.6f * Fbm(u, v, 3, 51)));
  const float f = 1.0f + 0.05f * Fbm(u, v, 4, 50) + 0.04f * ripple + 0.06f * Noise(u, v, 128, 128, 52);
  return {f * 1.01f, f, f * 0.98f};
}

Rgb Corrugated(float u, float v) {
  // Ridges across u; light runs down them in streaks, with the odd rust patch.
  const float ridge = std::sin(kTau * u * 10);
  // The lattice is 64 cells across but only 4 down, which stretches the noise into vertical
  // streaks.
  float f = 1.0f + 0.2f * ridge + 0.05f * Noise(u, v, 64, 4, 60);
  const float rust = std::max(0.0f, Fbm(u, v, 3, 61) - 0.35f) * 1.6f;
  return {f * (1 + 0.25f * rust), f * (1 - 0.1f * rust), f * (1 - 0.35f * rust)};
}

Rgb Wood(float u, float v) {
  constexpr int kPlanks = 5;
  const float row = v * kPlanks;
  const int p = static_cast<int>(row);
  const float inPlank = row - static_cast<float>(p);
  if (inPlank < 0.05f) return Grey(0.5f);  // the gap between planks
  const float tone = 0.88f + 0.22f * Hash(p, 0, 70);
  // Adding p to the seed gives each plank its own grain, so the lines break at the gaps.
  const float grain = std::sin(kTau * (u * 3 + inPlank * 0.7f) + 7 * Fbm(u, v, 2, 71 + p));
  const float fine = 0.05f * Noise(u, v, 128, 16, 72);
  // A knot or two per tile.
  const float ku = u - Hash(p, 1, 73), kv = (inPlank - 0.5f) * 0.2f;
  // The 0.2 in kv is 1 / kPlanks: it brings the offset to the same tile units as ku, which keeps
  // the knot round. Change the two together.
  const float knot = std::exp(-(ku * ku + kv * kv) * 900.0f);
  const float f = tone * (1 + 0.07f * grain + fine - 0.3f * knot);
  return {f * 1.02f, f, f * 0.96f};
}

Rgb Window(float u, float v) {
  // A frame round the tile and a cross of mullions: four panes.
  const float du = std::min(u, 1 - u), dv = std::min(v, 1 - v);
  const float mu = std::abs(u - 0.5f), mv = std::abs(v - 0.5f);
  if (du < 0.06f || dv < 0.06f) return Grey(du < 0.02f || dv < 0.02f ? 1.2f : 1.55f);  // frame, shadowed rim
  if (mu < 0.025f || mv < 0.02f) return Grey(1.5f);
  // The glass: a sky reflection, brighter toward the top, with a diagonal sheen.
  const float pu = std::fmod(u * 2, 1.0f), pv = std::fmod(v * 2, 1.0f);
  const float sheen = std::exp(-std::pow((pu + pv - 0.9f) * 5, 2.0f));
  // The peak is 1.35, or about 1.46 in blue after the tint, which stays under kSurfaceGain and so
  // is not clipped.
  const float f = 0.75f + 0.25f * (1 - pv) + 0.35f * sheen;
  return {f * 0.95f, f, f * 1.08f};
}

Rgb Grass(float u, float v) {
  const float clumps = Fbm(u, v, 4, 80);
  const float blades = Noise(u, v, 192, 96, 81);
  const float f = 1.0f + 0.14f * clumps + 0.1f * blades;
  const float dry = std::max(0.0f, Fbm(u, v, 2, 82) - 0.25f);
  return {f * (1 + 0.3f * dry), f * (1 + 0.05f * clumps), f * (1 - 0.1f * dry)};
}

Rgb Metal(float u, float v) {
  // Few cells along u and many along v draw the noise out into fine horizontal lines.
  const float brushed = Noise(u, v, 4, 160, 90);
  const float f = 1.0f + 0.06f * brushed + 0.05f * Fbm(u, v, 3, 91);
  return Grey(f);
}

Rgb Tiles(float u, float v) {
  constexpr int kCells = 8;
  const float x = u * kCells, y = v * kCells;
  const float fx = x - std::floor(x), fy = y - std::floor(y);
  // Only the low edges of a cell are drawn as joint; the next cell, or the next tile, closes the
  // other two sides.
  if (fx < 0.06f || fy < 0.06f) return Grey(0.7f);
  const float tone = 0.9f + 0.2f * Hash(static_cast<int>(x), static_cast<int>(y), 100);
  return Grey(tone * (1 + 0.04f * Noise(u, v, 64, 64, 101)));
}

struct Recipe {
  const char* name;
  Surface surface;
  float metres;
  Rgb (*paint)(float u, float v);
};

// RecipeOf indexes this table by the enum's value, so the rows must follow the order of Surface. A
// missing row would still compile and leave a null name and paint function.
constexpr std::array<Recipe, kSurfaceCount> kRecipes = {{
    {"brick", Surface::Brick, 1.0f, Brick},
    {"plaster", Surface::Plaster, 3.0f, Plaster},
    {"concrete", Surface::Concrete, 2.0f, Concrete},
    {"asphalt", Surface::Asphalt, 3.0f, Asphalt},
    {"sand", Surface::Sand, 4.0f, Sand},
    {"corrugated", Surface::Corrugated, 1.0f, Corrugated},
    {"wood", Surface::Wood, 1.5f, Wood},
    {"window", Surface::Window, 1.5f, Window},
    {"grass", Surface::Grass, 3.0f, Grass},
    {"metal", Surface::Metal, 1.0f, Metal},
    {"tiles", Surface::Tiles, 2.0f, Tiles},
}};

const Recipe& RecipeOf(Surface s) {
  return kRecipes[static_cast<std::size_t>(s)];
}

}  // namespace

std::optional<Surface> SurfaceByName(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return r.surface;
  return std::nullopt;
}

float SurfaceTileMetres(Surface surface) {
  return RecipeOf(surface).metres;
}

std::vector<std::uint8_t> HalveTexels(const std::vector<std::uint8_t>& texels, int size) {
  const auto n = static_cast<std::size_t>(size), half = n / 2;
  std::vector<std::uint8_t> out(half * half * 4);
  for (std::size_t y = 0; y < half; ++y)
    for (std::size_t x = 0; x < half; ++x)
      for (std::size_t c = 0; c < 4; ++c) {
        const std::size_t at = ((2 * y) * n + 2 * x) * 4 + c;
        // The bytes are promoted to int, so the sum (at most 1020) cannot overflow. Adding 2
        // before dividing rounds to nearest: 10, 11, 11, 11 sum to 43 and give 11, not 10.
        const unsigned sum = texels[at] + texels[at + 4] + texels[at + n * 4] + texels[at + n * 4 + 4];
        out[(y * half + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
  return out;
}

std::vector<std::uint8_t> PaintSurface(Surface surface, int size) {
  const Recipe& recipe = RecipeOf(surface);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  auto Store = [](float f) {
    // A factor of 1.0 is stored as 159 (255 / 1.6, rounded); factors above kSurfaceGain clamp to
    // 255 and negative ones to 0.
    return static_cast<std::uint8_t>(std::lround(std::clamp(f / kSurfaceGain, 0.0f, 1.0f) * 255.0f));
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Texel centres, so that the tile's edges meet their neighbours half a texel apart.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      const Rgb c = recipe.paint(u, v);
      std::uint8_t* p =
          &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) *
               4];
      p[0] = Store(c.r);
      p[1] = Store(c.g);
      p[2] = Store(c.b);
      p[3] = 255;
    }
  return out;
}

}  // namespace desktop

#include "app/desktop/core/SurfaceRecipes.h"

#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace {

constexpr int kSize = 128;

struct Tile {
  std::vector<std::uint8_t> texels;
  // The brightness factor a texel applies (what the shader multiplies a colour by).
  float At(int x, int y) const {
    const std::uint8_t* p = &texels[(static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4];
    return (p[0] + p[1] + p[2]) / (3 * 255.0f) * desktop::kSurfaceGain;
  }
};

const char* const kNames[] = {"brick", "plaster", "concrete", "asphalt", "sand", "corrugated",
                              "wood",  "window",  "grass",    "metal",   "tiles"};

// A surface keeps the material's colour as its mean (a designer's picked colour stays what it reads as),
// has visible structure, and repeats without a visible seam: the step across the tile's edge is no bigger
// than the steps inside it.
TEST(SurfaceRecipesTest, EverySurfaceKeepsTheColourHasStructureAndTilesWithoutASeam) {
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    const auto surface = desktop::SurfaceByName(name);
    ASSERT_TRUE(surface);
    EXPECT_GT(desktop::SurfaceTileMetres(*surface), 0.1f);
    const Tile tile{desktop::PaintSurface(*surface, kSize)};
    ASSERT_EQ(tile.texels.size(), static_cast<std::size_t>(kSize * kSize * 4));

    double sum = 0, squares = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        sum += tile.At(x, y);
        squares += tile.At(x, y) * tile.At(x, y);
      }
    const double n = kSize * kSize, mean = sum / n, spread = std::sqrt(squares / n - mean * mean);
    EXPECT_NEAR(mean, 1.0, 0.2) << "the mean factor should leave the material's colour as it is";
    EXPECT_GT(spread, 0.02) << "a surface should not be flat";

    // The mean step across the wrap, against the largest mean step between two neighbouring columns
    // (rows) inside the tile: mortar and plank lines may fall on the edge, but a seam makes the edge
    // stand out from every line inside.
    auto Steps = [&](std::function<float(int, int)> across) {
      double inside = 0, edge = 0;
      for (int j = 0; j + 1 < kSize; ++j) {
        double step = 0;
        for (int i = 0; i < kSize; ++i)
          step += std::abs(across(i, j + 1) - across(i, j));
        inside = std::max(inside, step / kSize);
      }
      for (int i = 0; i < kSize; ++i)
        edge += std::abs(across(i, 0) - across(i, kSize - 1));
      return std::pair{inside, edge / kSize};
    };
    const auto [insideX, edgeX] = Steps([&](int row, int col) { return tile.At(col, row); });
    const auto [insideY, edgeY] = Steps([&](int col, int row) { return tile.At(col, row); });
    EXPECT_LT(edgeX, 1.2 * insideX + 0.01) << "a seam where the tile meets itself left and right";
    EXPECT_LT(edgeY, 1.2 * insideY + 0.01) << "a seam where the tile meets itself above and below";
  }
  EXPECT_FALSE(desktop::SurfaceByName("marble"));
}

// A mipmap level is the rounded mean of the 2 x 2 texels under each of its own, channel by channel: the
// right rows and columns (not a neighbour block's), every channel its own, halves rounded up.
TEST(SurfaceRecipesTest, HalvingAveragesEachTwoByTwoBlockPerChannel) {
  // A 4 x 4 tile: block (bx, by) holds the four RGBA texels given for it, row by row.
  struct Block {
    int bx, by;
    std::uint8_t texels[4][4];
    std::uint8_t expected[4];
  };
  const Block blocks[] = {
      {0, 0, {{1, 0, 0, 255}, {1, 0, 0, 255}, {1, 0, 0, 255}, {2, 0, 0, 255}}, {1, 0, 0, 255}},
      {1, 0, {{1, 9, 0, 0}, {2, 9, 0, 0}, {2, 9, 0, 0}, {2, 9, 0, 4}}, {2, 9, 0, 1}},
      {0, 1, {{0, 255, 7, 0}, {0, 255, 7, 0}, {255, 0, 7, 0}, {255, 0, 7, 0}}, {128, 128, 7, 0}},
      {1,
       1,
       {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 254}},
       {255, 255, 255, 255}},
  };
  std::vector<std::uint8_t> tile(4 * 4 * 4);
  for (const Block& b : blocks)
    for (int i = 0; i < 4; ++i) {
      const int x = b.bx * 2 + i % 2, y = b.by * 2 + i / 2;
      std::copy(b.texels[i], b.texels[i] + 4, tile.begin() + (y * 4 + x) * 4);
    }
  const std::vector<std::uint8_t> half = desktop::HalveTexels(tile, 4);
  ASSERT_EQ(half.size(), 2u * 2 * 4);
  for (const Block& b : blocks)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(half[static_cast<std::size_t>((b.by * 2 + b.bx) * 4 + c)], b.expected[c])
          << "block " << b.bx << "," << b.by << " channel " << c;
}

// Halved all the way down, a surface keeps its mean: in the distance a wall still reads as the colour its
// designer picked.
TEST(SurfaceRecipesTest, ASurfacesMipmapsKeepItsMeanDownToOneTexel) {
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> texels = desktop::PaintSurface(*desktop::SurfaceByName(name), kSize);
    double mean[4] = {};
    for (std::size_t i = 0; i < texels.size(); ++i)
      mean[i % 4] += texels[i] / double(kSize * kSize);
    for (int size = kSize; size > 1; size /= 2)
      texels = desktop::HalveTexels(texels, size);
    ASSERT_EQ(texels.size(), 4u);
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(texels[static_cast<std::size_t>(c)], mean[c], 4.0) << "channel " << c;
  }
}

// Every surface the game's content names has a recipe (an unknown one would be drawn plain, with a
// warning at run time).
TEST(SurfaceRecipesTest, EveryTextureTheContentNamesHasARecipe) {
  int named = 0;
  std::function<void(const nlohmann::json&, const std::string&)> Walk = [&](const nlohmann::json& j,
                                                                            const std::string& file) {
    if (j.is_object()) {
      if (auto t = j.find("texture"); t != j.end() && t->is_string()) {
        ++named;
        EXPECT_TRUE(desktop::SurfaceByName(t->get<std::string>())) << file << " names " << *t;
      }
      for (const auto& [key, value] : j.items())
        Walk(value, file);
    } else if (j.is_array()) {
      for (const auto& value : j)
        Walk(value, file);
    }
  };
  for (const auto& entry : std::filesystem::recursive_directory_iterator(LONGSHOT_ASSETS)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    Walk(nlohmann::json::parse(in), entry.path().string());
  }
  EXPECT_GT(named, 10) << "the levels' buildings, roads and ground should name surfaces";
}

}  // namespace

/*
 * Checks that a material accepts colours only for properties it has, and that a renderer's
 * materials load from scene JSON, can be written back through field reflection, and report bad
 * content by path. The scene tests add a scene to the engine's content first and then load it by
 * name.
 */
#include "platform/render/Material.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"

namespace {

using engine::Json;

TEST(MaterialTest, ColourPropertiesAreTheMaterialsOwnSet) {
  render::Material m;
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_EQ(m.GetColor("_Color"), (math::Color{1, 1, 1, 1}));

  EXPECT_TRUE(m.SetColor("_Color", {0.5f, 0.4f, 0.3f, 1}));
  EXPECT_EQ(m.GetColor("_Color"), (math::Color{0.5f, 0.4f, 0.3f, 1}));

  // A material without the property ignores the write, like a shader without it.
  EXPECT_FALSE(m.SetColor("_TintColor", {1, 0, 0, 0.5f}));
  EXPECT_FALSE(m.HasProperty("_TintColor"));
  EXPECT_EQ(m.GetColor("_TintColor"), std::nullopt);

  m.DefineColor("_TintColor", {1, 0, 0, 0.5f});
  EXPECT_EQ(m.GetColor("_TintColor"), (math::Color{1, 0, 0, 0.5f}));
  // Defining a property adds it beside the default _Color instead of replacing the set.
  EXPECT_EQ(m.colors.size(), 2u);
}

TEST(MaterialTest, RendererMaterialsLoadFromContentAndAreReachableAsFields) {
  engine::Engine eng;
  eng.content().AddScene("Menus", Json::parse(R"({"objects": [
    {"name": "Flash", "components": [
      {"type": "Renderer", "mesh": "Quad", "castShadows": false, "materials": [
        {"name": "MuzzleFlash", "blend": "Additive", "colors": [{"name": "_TintColor", "value": [1, 1, 1, 0.45]}]},
        {"name": "Plain"}]}]}]})"));
  ASSERT_TRUE(eng.LoadSceneNow("Menus")) << eng.lastLoadError();
  auto* r = eng.FindObject("Flash")->GetComponent<render::Renderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->mesh, render::MeshKind::Quad);
  ASSERT_EQ(r->materials.size(), 2u);
  EXPECT_EQ(r->material()->blend, render::BlendMode::Additive);
  EXPECT_FALSE(r->material()->HasProperty("_Color")) << "a listed set replaces the default";
  EXPECT_EQ(r->material()->GetColor("_TintColor"), (math::Color{1, 1, 1, 0.45f}));
  // This entry lists no colours, so it keeps the default _Color, unlike the first one.
  EXPECT_EQ(r->materials[1].GetColor("_Color"), (math::Color{}));

  const engine::FieldInfo* f = r->Type()->FindField("materials");
  ASSERT_NE(f, nullptr);
  // The field's writer takes the object pointer that the type's self function returns, not the
  // component pointer itself. Enums are written as names, matching the JSON they load from.
  Json written = f->Write(r->Type()->self(r));
  EXPECT_EQ(written[0]["name"], "MuzzleFlash");
  EXPECT_EQ(written[0]["blend"], "Additive");
}

TEST(MaterialTest, UnknownMeshNameIsAContentError) {
  engine::Engine eng;
  eng.content().AddScene("Menus", Json::parse(R"({"objects": [
    {"name": "Box", "components": [{"type": "Renderer", "mesh": "Cub"}]}]})"));
  EXPECT_FALSE(eng.LoadSceneNow("Menus"));
  // The misspelt name fails the whole load, and the error holds the JSON path of the bad value so
  // that an author can find it.
  EXPECT_NE(eng.lastLoadError().find("/objects/0/components/0/mesh"), std::string::npos)
      << eng.lastLoadError();
}

}  // namespace

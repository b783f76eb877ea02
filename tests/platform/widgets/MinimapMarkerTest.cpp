/*
 * Follows which markers the registry holds while they are switched on and off, hidden, shown and
 * destroyed. Two enemies made from one template start with their markers off, and after every step
 * the registry's names are compared in order, since a marker that returns goes to the end.
 */
#include "platform/widgets/MinimapMarker.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/MinimapRegistry.h"

namespace {

using Names = std::vector<std::string>;

// An enemy template whose marker is switched off until the population switches it on.
constexpr const char* kEnemy = R"({"name": "Enemy", "components": [
  {"type": "MinimapMarker", "enabled": false, "color": "#ff8000", "icon": "Square", "size": 12}]})";

Names Registered(engine::Engine& eng) {
  Names out;
  for (const widgets::MinimapMarker* m : eng.Get<widgets::MinimapRegistry>().markers())
    out.push_back(m->gameObject().name());
  return out;
}

TEST(MinimapMarkerTest, RegistrationFollowsActivationAndDestruction) {
  engine::Engine eng;
  eng.content().AddTemplate("Enemy", engine::Json::parse(kEnemy));
  const engine::Template* enemy = eng.content().FindTemplate("Enemy");
  ASSERT_NE(enemy, nullptr);

  engine::GameObject* a = eng.Instantiate(*enemy);
  engine::GameObject* b = eng.Instantiate(*enemy);
  // Both instances come from the same template, so they need different names to be told apart in
  // the registry's list.
  a->SetName("A");
  b->SetName("B");
  auto* markerA = a->GetComponent<widgets::MinimapMarker>();
  auto* markerB = b->GetComponent<widgets::MinimapMarker>();
  ASSERT_NE(markerA, nullptr);
  EXPECT_EQ(markerA->icon, widgets::MarkerIcon::kSquare);
  // The "80" in "#ff8000" is hexadecimal for 128, so green is 128/255, about 0.502.
  EXPECT_NEAR(markerA->color.g, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(Registered(eng), Names{}) << "a marker switched off marks nothing";

  struct Step {
    const char* what;
    std::function<void()> act;
    Names registered;
  };
  // The steps build on each other. Hiding B leaves A alone, and showing it again gives A, B
  // instead of the earlier B, A.
  const Step steps[] = {
      {"switch B on", [&] { markerB->SetEnabled(true); }, {"B"}},
      {"switch A on", [&] { markerA->SetEnabled(true); }, {"B", "A"}},
      {"switch A on again", [&] { markerA->SetEnabled(true); }, {"B", "A"}},
      {"hide B", [&] { b->SetActive(false); }, {"A"}},
      {"show B", [&] { b->SetActive(true); }, {"A", "B"}},
      {"switch A off", [&] { markerA->SetEnabled(false); }, {"B"}},
      {"switch A on", [&] { markerA->SetEnabled(true); }, {"B", "A"}},
      {"destroy B", [&] { eng.Destroy(b); }, {"A"}},
      {"destroy A's marker", [&] { eng.Destroy(markerA); }, {}},
  };
  for (const Step& s : steps) {
    // No frame runs between a step and its check, so a destroyed object or marker must leave the
    // registry at once, before its memory is freed.
    s.act();
    EXPECT_EQ(Registered(eng), s.registered) << s.what;
  }
  eng.Frame(1 / 60.0f);  // frees what was destroyed
  EXPECT_EQ(Registered(eng), Names{});
}

}  // namespace

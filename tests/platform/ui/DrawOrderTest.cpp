/*
 * Checks which buttons a loaded scene yields, in what order, and how a button is looked up by the
 * text on it. The whole list is compared by object name first, then labels are searched in the
 * same scene. Disabling a canvas comes last because it changes what later searches find.
 */
#include "platform/ui/DrawOrder.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace {

std::vector<std::string> Names(const std::vector<ui::Button*>& buttons) {
  std::vector<std::string> names;
  for (const ui::Button* b : buttons)
    names.push_back(b->gameObject().name());
  return names;
}

TEST(DrawOrderTest, ButtonsByCanvasSortOrderThenDepthFirstAndFoundByTheirTrimmedLabel) {
  engine::Engine eng;
  ASSERT_EQ(uitest::LoadScene(eng, R"({"objects": [
    {"name": "Popup", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
      {"name": "PlayAgain", "components": [{"type": "Button"}], "children": [
        {"name": "Label", "components": [{"type": "Text", "text": "  PLAY \n"}]}]}]},
    {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "children": [
        {"name": "Play", "components": [{"type": "Button"}], "children": [
          {"name": "Frame", "children": [{"name": "Label", "components": [{"type": "Text", "text": "PLAY"}]}]}]}]},
      {"name": "Quit", "active": false, "components": [{"type": "Button"}, {"type": "Text", "text": "QUIT"}]},
      {"name": "Back", "components": [{"type": "Button", "enabled": false}, {"type": "Text", "text": "BACK"}]},
      {"name": "Shop", "components": [{"type": "Button", "interactable": false}], "children": [
        {"name": "Hidden", "active": false, "components": [{"type": "Text", "text": "SOLD OUT"}]},
        {"name": "Label", "components": [{"type": "Text", "text": "SHOP"}]}]}]},
    {"name": "NotACanvas", "components": [{"type": "Button"}, {"type": "Text", "text": "PLAY"}]}]})"),
            "");
  // Popup stands first in the scene, yet PlayAgain comes last: its canvas has sort order 1, while
  // Menu sets none. Quit (inactive), Back (component disabled) and NotACanvas (no canvas above it)
  // are left out.
  EXPECT_EQ(Names(ui::ButtonsInDrawingOrder(eng)), (std::vector<std::string>{"Play", "Shop", "PlayAgain"}));

  // Shop is found by its active label, and a button that is not interactable still counts.
  const std::pair<const char*, const char*> cases[] = {
      {"PLAY", "Play"}, {" PLAY\t", "Play"}, {"SHOP", "Shop"}, {"SOLD OUT", ""},
      {"QUIT", ""},     {"BACK", ""},        {"play", ""},
  };
  for (auto [label, expected] : cases) {
    // "PLAY" fits both Play and PlayAgain, whose text trims to the same word, and the one earlier
    // in drawing order wins. Case matters, so "play" finds nothing; a null result is compared as
    // an empty name.
    const ui::Button* b = ui::FindButtonByLabel(eng, label);
    EXPECT_EQ(b ? b->gameObject().name() : "", expected) << label;
  }

  eng.FindObject("Menu")->GetComponent<ui::Canvas>()->SetEnabled(false);
  const ui::Button* b = ui::FindButtonByLabel(eng, "PLAY");
  EXPECT_EQ(b ? b->gameObject().name() : "", "PlayAgain") << "a disabled canvas holds no buttons";
}

}  // namespace

/*
 * Checks how an input field cuts text, fires its events and shows its text through child objects.
 * Constrain is tested on a bare field; the rest uses a scene where a probe on the field's own
 * object records events in the Calls() log. The player's edits are compared with that log first,
 * then it is cleared and changes made from code must leave it empty.
 */
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace {

using uitest::Calls;
using Log = std::vector<std::string>;

constexpr const char* kScene =
    R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "NameInput", "components": [{"type": "UiProbe"}, {"type": "InputField", "characterLimit": 5,
      "placeholder": "Canvas/NameInput/Placeholder",
      "onValueChanged": [{"target": "Canvas/NameInput", "call": "Name"}],
      "onEndEdit": [{"target": "Canvas/NameInput", "call": "Clicked"}]}],
   "children": [{"name": "Placeholder", "components": [{"type": "Text", "text": "Agent"}]},
                {"name": "Shown", "components": [{"type": "Text"}]}]}]}]})";

TEST(InputFieldConstrainTest, CutsAtTheLimitInCharactersAndDropsControlCharacters) {
  struct Case {
    int limit;
    std::string in, out;
  };
  // The limit counts characters, not bytes: "Aña" is 3 characters but 4 bytes in UTF-8. A limit of
  // 0 means no limit.
  const Case cases[] = {
      {5, "Agent007", "Agent"},        {0, "a very long name indeed", "a very long name indeed"},
      {3, "Añagénte", "Aña"},          {2, "日本語", "日本"},
      {0, "two\nlines\t", "twolines"}, {4, "", ""},
  };
  for (const Case& c : cases) {
    ui::InputField field;
    field.characterLimit = c.limit;
    EXPECT_EQ(field.Constrain(c.in), c.out) << c.in;
  }
}

class InputFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so a scene that does not load is
    // not followed by use of the null pointers.
    ASSERT_EQ(uitest::LoadScene(eng, kScene), "");
    field = eng.FindObject("Canvas/NameInput")->GetComponent<ui::InputField>();
    placeholder = eng.FindObject("Canvas/NameInput/Placeholder")->GetComponent<ui::Text>();
    shown = eng.FindObject("Canvas/NameInput/Shown")->GetComponent<ui::Text>();
  }
  engine::Engine eng;
  ui::InputField* field = nullptr;
  ui::Text* placeholder = nullptr;
  ui::Text* shown = nullptr;
};

TEST_F(InputFieldTest, ThePlayersEditsFireAndShowThroughTheChildText) {
  EXPECT_TRUE(placeholder->enabled());
  EXPECT_TRUE(field->Type("Ana Maria"));
  EXPECT_EQ(field->text, "Ana M");
  EXPECT_EQ(shown->text, "Ana M");
  EXPECT_FALSE(placeholder->enabled()) << "the placeholder shows only while the text is empty";
  // Type replaces the whole text: "Ana Mxyz" is cut to "Ana M", which is already there, so
  // onEndEdit fires without onValueChanged.
  EXPECT_TRUE(field->Type("Ana Mxyz")) << "confirming an unchanged text still ends the edit";
  EXPECT_TRUE(field->Backspace());
  // Backspace left "Ana ", 4 of 5 characters, so "!" fits and "?" is dropped.
  EXPECT_TRUE(field->Insert("!?"));
  EXPECT_FALSE(field->Insert("?")) << "nothing goes beyond the limit";
  EXPECT_EQ(field->text, "Ana !");
  EXPECT_EQ(Calls(), (Log{"NameInput.Name(Ana M)", "NameInput.Clicked()", "NameInput.Clicked()",
                          "NameInput.Name(Ana )", "NameInput.Name(Ana !)"}));

  Calls().clear();
  field->SetText("");
  EXPECT_TRUE(placeholder->enabled());
  field->SetText("Bob");
  EXPECT_EQ(shown->text, "Bob");
  field->text = "Zed";  // a field written directly shows after the next late tick
  eng.Frame(1 / 60.0f);
  EXPECT_EQ(shown->text, "Zed");
  field->interactable = false;
  EXPECT_FALSE(field->Type("Eve"));
  EXPECT_EQ(field->text, "Zed");
  EXPECT_EQ(Calls(), Log{}) << "code never fires, nor does a field that is not interactable";
}

}  // namespace

#include "platform/ui/UiModule.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/gui/GuiModule.h"
#include "platform/input/InputModule.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"

namespace {

using uitest::Calls;
using Log = std::vector<std::string>;

// A box of `w` × `h` pixels at (x, y) of a 1280×720 screen, as a RectLayout.
std::string Box(int x, int y, int w, int h) {
  return R"({"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [)" +
         std::to_string(x) + ", " + std::to_string(y) + "], \"offsetMax\": [" + std::to_string(x + w) + ", " +
         std::to_string(y + h) + "]}";
}
// A button at `path` whose onClick reports to a probe on its own object.
std::string ButtonObject(const std::string& path, const std::string& box, const std::string& more = "") {
  const std::string name = path.substr(path.rfind('/') + 1);
  return R"({"name": ")" + name + R"(", )" + more + R"("components": [)" + box +
         R"(, {"type": "UiProbe"}, {"type": "Button", "onClick": [{"target": ")" + path + "#UiProbe" +
         R"(", "call": "Clicked"}]}]})";
}

class UiModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string front =
        R"({"name": "Front", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [)" +
        ButtonObject("Front/Top", Box(0, 0, 100, 100)) + "]}";
    const std::string back =
        R"({"name": "Back", "components": [{"type": "Canvas"}], "children": [)" +
        ButtonObject("Back/Play", Box(0, 0, 400, 400)) + ", " + R"({"name": "Disabled", "components": [)" +
        Box(150, 150, 100, 100) + R"(, {"type": "Button", "enabled": false}]}, )" +
        R"({"name": "Dialog", "components": [)" + Box(300, 300, 400, 400) +
        R"(, {"type": "Image"}], "children": [)" + ButtonObject("Back/Dialog/Ok", Box(100, 100, 100, 100)) +
        ", " + R"({"name": "Locked", "components": [)" + Box(250, 250, 100, 100) +
        R"(, {"type": "Button", "interactable": false}]}]}, )" + R"({"name": "Far", "components": [)" +
        Box(800, 0, 400, 100) + R"(, {"type": "UiProbe"}, {"type": "Slider",
            "maxValue": 100, "onValueChanged": [{"target": "Back/Far#UiProbe", "call": "Amount"}]}]}, )" +
        R"({"name": "Name", "components": [)" + Box(800, 200, 400, 100) + R"(, {"type": "UiProbe"},
            {"type": "InputField", "onValueChanged": [{"target": "Back/Name#UiProbe", "call": "Name"}],
             "onEndEdit": [{"target": "Back/Name#UiProbe", "call": "Clicked"}]}]}, )" +
        ButtonObject("Back/Hidden", Box(0, 0, 1280, 720), R"("active": false, )") + "]}";
    // The front canvas comes first in the scene, but its sort order puts it on top.
    const std::string scene = R"({"objects": [)" + front + ", " + back + "]}";
    ASSERT_EQ(uitest::LoadScene(eng, scene.c_str()), "");
    ui = &eng.Get<ui::UiModule>();
    input = &eng.Get<input::InputModule>();
  }
  void Frame() { eng.Frame(1 / 60.0f); }
  engine::Engine eng;
  ui::UiModule* ui = nullptr;
  input::InputModule* input = nullptr;
};

TEST_F(UiModuleTest, APressGoesToTheTopmostTargetAndIsSwallowedWhereNothingTakesIt) {
  struct Case {
    math::Vec2 point;
    const char* object;      // the topmost raycast target, "" for none
    const char* selectable;  // what the press goes to
  };
  const Case cases[] = {
      {{50, 50}, "Top", "Top"},      // a canvas of higher sort order lies on top, whatever the scene order
      {{200, 200}, "Play", "Play"},  // a disabled button over it is no target
      {{350, 350}, "Dialog", ""},    // the dialog's backdrop covers Play and takes the press itself
      {{450, 450}, "Ok", "Ok"},      // a later child lies on its parent
      {{600, 600}, "Locked", "Locked"},  // not interactable: it still covers what lies below
      {{1000, 650}, "", ""},             // an inactive full-screen button covers nothing
  };
  for (const Case& c : cases) {
    const ui::UiModule::Hit hit = ui->HitTest(c.point);
    EXPECT_EQ(hit.object ? hit.object->name() : "", c.object) << c.point.x << ", " << c.point.y;
    EXPECT_EQ(hit.selectable ? hit.selectable->gameObject().name() : "", c.selectable);
  }

  // Taps through the input module, one frame each.
  for (math::Vec2 p : {math::Vec2{50, 50}, {200, 200}, {350, 350}, {450, 450}, {600, 600}, {1000, 650}}) {
    input->Tap(p);
    Frame();
  }
  EXPECT_EQ(Calls(), (Log{"Top.Clicked()", "Play.Clicked()", "Ok.Clicked()"}));
}

TEST_F(UiModuleTest, AClickNeedsTheReleaseOnTheWidgetItWentDownOn) {
  input->TouchDown(1, {450, 450});
  Frame();
  EXPECT_TRUE(ui->IsHeld(*eng.FindObject("Back/Dialog/Ok")->GetComponent<ui::Selectable>()));
  input->TouchMove(1, {200, 200});
  input->TouchUp(1, {200, 200});
  Frame();
  input->TouchDown(1, {200, 200});
  input->MouseMove({50, 50});  // the mouse hovering elsewhere changes nothing
  Frame();
  input->TouchUp(1, {210, 210});
  input->TouchDown(2, {1000, 650});  // another finger held elsewhere
  input->Tap({450, 450}, 3);         // and a third tapping the dialog: every finger reaches the widgets
  Frame();
  input->TouchDown(4, {450, 450});
  input->ReleaseAll();  // focus lost: a press is cancelled, not released
  Frame();
  EXPECT_EQ(Calls(), (Log{"Play.Clicked()", "Ok.Clicked()"}));
}

class GuiMenu : public engine::Component {
 public:
  int clicks = 0;
  void OnGui(gui::Gui& gui) override { clicks += gui.Button({400, 400, 100, 100}, "Resume") ? 1 : 0; }
};

TEST_F(UiModuleTest, TheImmediateModeGuiKeepsThePressesOnItsButtons) {
  eng.Get<gui::GuiModule>();
  auto* menu = eng.CreateObject("PauseMenu")->AddComponent<GuiMenu>();
  Frame();  // the GUI's first pass: its buttons are known from now on
  input->Tap({450, 450});
  Frame();
  EXPECT_EQ(menu->clicks, 1);
  EXPECT_EQ(Calls(), Log{}) << "the canvas button under the GUI's button stays untouched";
}

TEST_F(UiModuleTest, SlidersFollowTheirPointerAndInputFieldsTakeTheTypedText) {
  input->TouchDown(1, {900, 50});
  Frame();
  input->TouchMove(1, {1000, 50});
  input->TouchMove(1, {1100, 50});  // merged with the previous move: one value per frame
  Frame();
  input->TouchUp(1, {1100, 50});
  input->TouchMove(2, {800, 50});  // a finger that never came down drags nothing
  Frame();
  EXPECT_EQ(Calls(), (Log{"Far.Amount(25)", "Far.Amount(75)"}));

  Calls().clear();
  auto* field = eng.FindObject("Back/Name")->GetComponent<ui::InputField>();
  input->TextInput("x");  // typed before any field has the focus: lost
  Frame();
  input->Tap({900, 250});
  Frame();
  EXPECT_TRUE(field->IsFocused());
  input->TextInput("Ana");
  Frame();
  input->KeyDown("Backspace");
  Frame();
  input->KeyUp("Backspace");
  input->TextInput("n");
  input->KeyDown("Return");
  Frame();
  EXPECT_FALSE(field->IsFocused()) << "Return ends the edit";
  input->KeyUp("Return");
  input->Tap({900, 250});
  Frame();
  input->Tap({1000, 650});  // a tap elsewhere ends the edit too
  Frame();
  EXPECT_EQ(Calls(),
            (Log{"Name.Name(Ana)", "Name.Name(An)", "Name.Name(Ann)", "Name.Clicked()", "Name.Clicked()"}));
  EXPECT_EQ(field->text, "Ann");
}

}  // namespace

#pragma once
// InfoDialoge: the one-line message panel every screen tells the player things through ("Doubled the
// reward", "No video found! Try again later."). It also remembers panels that must go away together with
// the message, so that one tap on its close button closes both.
//
// Show: the text, then the panel; the two-argument forms remember one panel or a list of panels to hide at
// the close, the one-argument form leaves what an earlier, unclosed message remembered. Close
// (HideDialoges, the close button's binding): hides the panel, the remembered panel and the remembered list
// in order, forgets them, and in the boot scene continues the boot (the boot screen's GDPRDone, reached
// through the registry by name: the boot screen stands above the foundations).
//
// Bindings: the registry binds one operation per name, so the forms are reached as
//   "ShowInformation"        (text)             the one-argument form
//   "ShowInformationAndHide" (text, object)     the form with one panel to hide
//   "HideDialoges"           ()
// The list form is for code only (a binding cannot pass a list).
//
// The list: the dialog keeps its own copy of the list it was given and empties that copy at the close; the
// caller's list is left as it was (a caller that keeps a list of panels for later must not find it emptied
// by someone else's tap).
#include <string>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"

namespace game {

class InfoDialoge : public engine::Component {
 public:
  engine::Ref<ui::Text> infoText;
  engine::Ref<engine::GameObject> infoDialogeMenu;
  engine::Ref<engine::GameObject> extraDialogeToHide;
  std::vector<engine::Ref<engine::GameObject>> extraDialogesToHide;

  void ShowInformation(const std::string& msg);
  void ShowInformation(const std::string& msg, engine::GameObject* extraObj);
  void ShowInformation(const std::string& msg, const std::vector<engine::Ref<engine::GameObject>>& extraObjs);
  void HideDialoges();

  static void Describe(engine::TypeBuilder<InfoDialoge>& b);

 private:
  void ShowBound(std::string msg) { ShowInformation(msg); }
  void ShowAndHideBound(std::string msg, engine::GameObject* extraObj) { ShowInformation(msg, extraObj); }
};

}  // namespace game

/*
 * Shows a message in a shared dialog and closes it again, along with panels the caller named. The
 * show calls store those panels, and HideDialoges hides and then forgets them. Closing also
 * notifies the boot screen's component if one exists.
 */
#include "foundations/InfoDialoge.h"

#include "platform/engine/Engine.h"

namespace game {

LONGSHOT_REGISTER(InfoDialoge);

void InfoDialoge::Describe(engine::TypeBuilder<InfoDialoge>& b) {
  b.Field("infoText", &InfoDialoge::infoText)
      .Field("infoDialogeMenu", &InfoDialoge::infoDialogeMenu)
      .Field("extraDialogeToHide", &InfoDialoge::extraDialogeToHide)
      .Field("extraDialogesToHide", &InfoDialoge::extraDialogesToHide);
  b.Op("ShowInformation", &InfoDialoge::ShowBound)
      .Op("ShowInformationAndHide", &InfoDialoge::ShowAndHideBound)
      .Op("HideDialoges", &InfoDialoge::HideDialoges);
}

void InfoDialoge::ShowInformation(const std::string& msg) {
  if (infoText) infoText->SetText(msg);
  if (infoDialogeMenu) infoDialogeMenu->SetActive(true);
}

void InfoDialoge::ShowInformation(const std::string& msg, engine::GameObject* extraObj) {
  ShowInformation(msg);
  // Stored, not hidden yet; a later call replaces it.
  extraDialogeToHide = extraObj;
}

void InfoDialoge::ShowInformation(const std::string& msg,
                                  const std::vector<engine::Ref<engine::GameObject>>& extraObjs) {
  ShowInformation(msg);
  extraDialogesToHide = extraObjs;
}

void InfoDialoge::HideDialoges() {
  if (infoDialogeMenu) infoDialogeMenu->SetActive(false);
  if (extraDialogeToHide) extraDialogeToHide->SetActive(false);
  for (auto& panel : extraDialogesToHide)
    if (panel) panel->SetActive(false);
  // Forgotten after hiding, so the next message's close does not switch off panels from this one.
  extraDialogeToHide = nullptr;
  extraDialogesToHide.clear();
  // The boot scene's consent question closes through this dialog; its close continues the boot.
  if (const engine::TypeInfo* splash = engine::Registry::Global().Find("Splash")) {
    // Looked up by name, so this code needs no Splash header; without the type, operation or
    // component the close simply ends here.
    if (const engine::Operation* done = splash->FindOperation("GDPRDone")) {
      engine::Component* found = nullptr;
      engine().ForEachComponent(engine::FindMode::kIncludeInactive, [&](engine::Component& c) {
        if (c.Type() == splash) found = &c;
        // False once a match is found, which keeps the first one.
        return found == nullptr;
      });
      if (found) done->invoke(*found, {});
    }
  }
}

}  // namespace game

#pragma once
// PrivacyPolicy: a panel showing the privacy-policy text authored in the scene; each activation puts
// `AgrementText` into the panel's text element.
#include <string>

#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"

namespace game {

class PrivacyPolicy : public engine::Component {
 public:
  engine::Ref<ui::Text> m_Text_privacyPolicy;
  std::string AgrementText;

  void OnActivate() override {
    if (m_Text_privacyPolicy) m_Text_privacyPolicy->SetText(AgrementText);
  }

  static void Describe(engine::TypeBuilder<PrivacyPolicy>& b) {
    b.Field("m_Text_privacyPolicy", &PrivacyPolicy::m_Text_privacyPolicy)
        .Field("AgrementText", &PrivacyPolicy::AgrementText);
  }
};

}  // namespace game

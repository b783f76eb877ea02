/*
 * Registers the Text component and the names of its alignments.
 */
#include "platform/ui/Text.h"

namespace ui {

// The initializer does the registering as a side effect; the variable itself is not read, hence
// maybe_unused.
[[maybe_unused]] static const bool kAlignmentNames = engine::RegisterEnum<gui::Alignment>({
    {"UpperLeft", gui::Alignment::kUpperLeft},
    {"UpperCenter", gui::Alignment::kUpperCenter},
    {"UpperRight", gui::Alignment::kUpperRight},
    {"MiddleLeft", gui::Alignment::kMiddleLeft},
    {"MiddleCenter", gui::Alignment::kMiddleCenter},
    {"MiddleRight", gui::Alignment::kMiddleRight},
    {"LowerLeft", gui::Alignment::kLowerLeft},
    {"LowerCenter", gui::Alignment::kLowerCenter},
    {"LowerRight", gui::Alignment::kLowerRight},
});

LONGSHOT_REGISTER(Text);

}  // namespace ui

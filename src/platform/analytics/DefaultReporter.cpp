#include "platform/analytics/DefaultReporter.h"

#include <memory>

namespace analytics {
namespace {

std::unique_ptr<AnalyticsReporter>& Slot() {
  // Created with the slot so that first use from any thread is safe.
  static std::unique_ptr<AnalyticsReporter> slot = std::make_unique<AnalyticsReporter>();
  return slot;
}

}  // namespace

AnalyticsReporter& Reporter() {
  return *Slot();
}

void ResetReporter() {
  Slot() = std::make_unique<AnalyticsReporter>();
}

}  // namespace analytics

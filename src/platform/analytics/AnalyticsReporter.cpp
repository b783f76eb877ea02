/*
 * Stamps named events and passes them to the attached sinks. One mutex covers the sink list, the
 * count and the deliveries, so a change to the list waits for a delivery in progress.
 */
#include "platform/analytics/AnalyticsReporter.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/engine/Log.h"

namespace analytics {

void AnalyticsReporter::Send(std::string_view eventName, const Params& params) {
  if (eventName.empty()) {
    engine::Log::Warning("analytics: an event without a name was refused (give every event a name)");
    return;
  }
  const Event event{.name = std::string(eventName), .params = params, .time = NowIso8601()};
  // Held through the Deliver calls, so a sink must not call back into this reporter: the mutex is
  // not recursive.
  std::lock_guard lock(mutex_);
  // Counts accepted events even when no sink is attached.
  ++sent_;
  for (const auto& sink : sinks_)
    sink->Deliver(event);
}

void AnalyticsReporter::AddSink(std::shared_ptr<EventSink> sink) {
  if (!sink) return;
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void AnalyticsReporter::RemoveSink(const EventSink* sink) {
  std::lock_guard lock(mutex_);
  std::erase_if(sinks_, [sink](const std::shared_ptr<EventSink>& s) { return s.get() == sink; });
}

void AnalyticsReporter::ClearSinks() {
  std::lock_guard lock(mutex_);
  sinks_.clear();
}

std::size_t AnalyticsReporter::SentCount() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

}  // namespace analytics

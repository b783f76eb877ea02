#pragma once
// AnalyticsReporter: the game's analytics events (a name and text parameters) go out through here to every
// attached sink, in the order sent. The game sends "level_start_1", "level_complete_2", ... with the one
// parameter "level_index"; the reporter does not know event names, it only carries them.
//
// Contract:
// - Send() stamps the event with the current UTC time and delivers it to each sink in the order the sinks
//   were added. With no sink attached an event goes nowhere (and costs a time stamp only).
// - An empty event name is refused with a warning: nothing downstream could tell such an event apart.
// - Thread-safe: sends from several threads are delivered whole, one at a time.
// - Not copyable; sinks are shared so that their owner (the headless runner keeps its RecordingSink) can
//   read them while the reporter still delivers to them.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/analytics/Event.h"
#include "platform/analytics/EventSink.h"

namespace analytics {

class AnalyticsReporter {
 public:
  AnalyticsReporter() = default;
  AnalyticsReporter(const AnalyticsReporter&) = delete;
  AnalyticsReporter& operator=(const AnalyticsReporter&) = delete;

  void Send(std::string_view eventName, const Params& params = {});

  // Attaches a sink (null is ignored). Adding the same sink twice delivers every event to it twice.
  void AddSink(std::shared_ptr<EventSink> sink);
  // Detaches every attachment of `sink`; unknown sinks are ignored.
  void RemoveSink(const EventSink* sink);
  void ClearSinks();

  // Events accepted by Send() since construction (refused ones are not counted).
  std::size_t SentCount() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<EventSink>> sinks_;
  std::size_t sent_ = 0;
};

}  // namespace analytics

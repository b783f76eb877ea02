#pragma once
// RecordingSink: keeps every delivered event in memory, in order — what the headless runner reports and
// what scenario `analytics` expectations are matched against. Thread-safe; Events() returns a copy so a
// reader never races a sender.
#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/analytics/EventSink.h"

namespace analytics {

class RecordingSink : public EventSink {
 public:
  void Deliver(const Event& event) override;

  std::vector<Event> Events() const;
  std::size_t Count() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

}  // namespace analytics

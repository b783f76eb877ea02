/*
 * Appends a copy of each delivered event; every method takes the same mutex, so reading, counting
 * and clearing can overlap with deliveries from another thread.
 */
#include "platform/analytics/RecordingSink.h"

namespace analytics {

void RecordingSink::Deliver(const Event& event) {
  std::lock_guard lock(mutex_);
  events_.push_back(event);
}

std::vector<Event> RecordingSink::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::size_t RecordingSink::Count() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

void RecordingSink::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

}  // namespace analytics

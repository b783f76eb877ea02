#pragma once
// EventSink: where an AnalyticsReporter delivers events. A sink is called on the sending thread, under the
// reporter's lock, so one sink never sees two events at once; it must not call back into the reporter.
// Delivery never fails towards the game: a sink handles its own faults (logs them) and returns.
#include "platform/analytics/Event.h"

namespace analytics {

class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void Deliver(const Event& event) = 0;
};

}  // namespace analytics

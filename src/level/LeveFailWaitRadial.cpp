#include "level/LeveFailWaitRadial.h"

#include <algorithm>

#include "level/Visibility.h"
#include "platform/engine/Engine.h"

namespace game {

LeveFailWaitRadial::Notification LeveFailWaitRadial::Radial;

int LeveFailWaitRadial::Notification::Subscribe(Handler handler) {
  const int id = nextId_++;
  handlers_.emplace_back(id, std::move(handler));
  return id;
}

void LeveFailWaitRadial::Notification::Unsubscribe(int id) {
  std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void LeveFailWaitRadial::Notification::Raise() const {
  // A copy, so that handlers may change the subscriptions while the notification runs.
  const auto handlers = handlers_;
  for (const auto& [id, handler] : handlers)
    if (handler) handler();
}

void LeveFailWaitRadial::OnActivate() {
  stop = false;
  SetShown(radial, true);
  if (radial) radial->SetFillAmount(1);
  elapsed_ = 0;
}

void LeveFailWaitRadial::Tick() {
  if (stop || !radial || radial->fillAmount <= 0) return;
  const float dt = engine().time().deltaTime;
  elapsed_ += dt;
  float fill = std::clamp(radial->fillAmount - dt / kSeconds, 0.0f, 1.0f);
  // Float steps of dt / 5 can leave a sliver above 0 after exactly five seconds; the wait is five seconds.
  if (elapsed_ >= kSeconds) fill = 0;
  radial->SetFillAmount(fill);
  if (radial->fillAmount <= 0) Radial.Raise();
}

void LeveFailWaitRadial::Stop() {
  stop = true;
  SetShown(radial, false);
  if (radial) radial->SetFillAmount(1);
  elapsed_ = 0;
}

LONGSHOT_REGISTER(LeveFailWaitRadial);

}  // namespace game

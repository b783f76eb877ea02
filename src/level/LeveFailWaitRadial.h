#pragma once
// LeveFailWaitRadial: a five-second radial countdown on the fail screen that raises `Radial` when it runs
// out.
//
// - On activation: `stop` := false, the radial's object shown, fill 1.
// - Each tick, unless stopped or already empty: fill falls by the frame's scaled delta / 5 (kept in 0..1);
//   when it reaches 0, `Radial` is raised once. So it stands still at time scale 0 (the fail screen after
//   the player's death) and runs at 1 (after time over).
// - Stop(): `stop` := true, the radial's object hidden, fill 1.
// Each activation starts it over at full.
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/ui/Image.h"

namespace game {

class LeveFailWaitRadial : public engine::Component {
 public:
  // A notification without arguments. Handlers run in subscription order; one may unsubscribe itself (or
  // another) while it runs.
  class Notification {
   public:
    using Handler = std::function<void()>;
    // Returns the id to unsubscribe with.
    int Subscribe(Handler handler);
    void Unsubscribe(int id);
    void Raise() const;
    std::size_t size() const { return handlers_.size(); }

   private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
  };

  // Raised by any radial that runs out; nothing in the game subscribes.
  static Notification Radial;

  bool stop = false;
  engine::Ref<ui::Image> radial;

  static constexpr float kSeconds = 5;

  void OnActivate() override;
  void Tick() override;
  void Stop();

  static void Describe(engine::TypeBuilder<LeveFailWaitRadial>& b) {
    b.Field("stop", &LeveFailWaitRadial::stop).Field("radial", &LeveFailWaitRadial::radial);
    b.Op("Stop", &LeveFailWaitRadial::Stop);
  }

 private:
  // Scaled seconds run since the radial was last full.
  double elapsed_ = 0;
};

}  // namespace game

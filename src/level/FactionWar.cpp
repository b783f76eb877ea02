/*
 * Places a friendly squad around the player once, then keeps turning NPCs against their nearest
 * hostile. Each tick retries the placement until an object tagged Player exists, and arms the NPCs
 * whether or not that has happened. Arming repeats on a timer and sets the same values again, so
 * NPCs already armed are unaffected.
 */
#include "level/FactionWar.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fps/NpcAi.h"
#include "platform/fps/NpcAttacker.h"
#include "platform/physics/Layers.h"

namespace game {

engine::Ref<FactionWar> FactionWar::instance;

FactionWar* FactionWar::Running() {
  FactionWar* w = instance.Get();
  // A disabled or inactive instance counts as none, so callers need only test for null.
  return w && w->IsActiveAndEnabled() ? w : nullptr;
}

void FactionWar::OnCreate() {
  instance = this;
}

void FactionWar::Tick() {
  if (!squadPlaced)
    if (const engine::GameObject* player = engine().FindWithTag("Player")) PlaceSquad(*player);
  ArmTheSides();
}

void FactionWar::PlaceSquad(const engine::GameObject& player) {
  // Set before the template check, so a missing template logs one error instead of one every tick.
  squadPlaced = true;
  if (!squadTemplate) {
    engine::Log::Error("FactionWar " + gameObject().Path() + ": no squadTemplate; the player fights alone");
    return;
  }
  const engine::Transform& t = player.transform();
  for (int i = 0; i < squadSize; ++i) {
    // Offsets repeat in a larger squad: with three offsets, i = 3 takes offset 0 again.
    const math::Vec3 offset = squadOffsets.empty()
                                  ? math::Vec3(0, 0, 0)
                                  : squadOffsets[static_cast<std::size_t>(i) % squadOffsets.size()];
    const math::Vec3 at = t.position() + t.right() * offset.x + math::kUp * offset.y + t.forward() * offset.z;
    if (engine::GameObject* member = engine().Instantiate(squadTemplate, nullptr, at, t.rotation()))
      squad.emplace_back(member);
  }
}

void FactionWar::ArmTheSides() {
  // Every half second, so enemies that come later (reinforcements, the designer's test key) join the war too.
  constexpr int kEnemyBit = 1 << physics::kEnemy;
  const double now = engine().time().time;
  // nextArm_ starts at -1, so the first tick arms without waiting.
  if (now < nextArm_) return;
  nextArm_ = now + kArmInterval;
  for (fps::NpcAi* ai : engine().FindAll<fps::NpcAi>(engine::FindMode::kIncludeInactive)) {
    ai->targetNearestHostile = true;
    // The other side's NPCs stand on the enemy layer: shots must be able to reach them.
    auto* gun = ai->attacker ? ai->attacker.Get() : ai->gameObject().GetComponent<fps::NpcAttacker>();
    // The OR keeps the layers the gun could already hit.
    if (gun) gun->attackMask |= kEnemyBit;
  }
}

void FactionWar::Describe(engine::TypeBuilder<FactionWar>& b) {
  b.Field("squadTemplate", &FactionWar::squadTemplate)
      .Field("squadSize", &FactionWar::squadSize)
      .Field("squadOffsets", &FactionWar::squadOffsets)
      .Field("squad", &FactionWar::squad)
      .Field("squadPlaced", &FactionWar::squadPlaced);
}

LONGSHOT_REGISTER(FactionWar);

}  // namespace game

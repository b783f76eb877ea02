#pragma once
// FactionWar: the "Faction War" game type. It sits in the scene's faction-war NPC group, so it runs exactly
// when the pause menu activated that group for the stored "Game Type" 1.
//
// - Once the player is in the level, a squad of `squadSize` friendly NPCs (`squadTemplate`, their NpcAi on
//   side 1) is placed beside and behind the player.
// - From then on every NPC of both sides fights the nearest hostile it can see (NpcAi::targetNearestHostile):
//   the enemies take the squad as targets as well as the player, and their shots can hit it.
// - The level is the story's: the squad's kills count toward its victory (the registry empties either way)
//   but pay no kill bonus (NPCEnemey); a squad member's death changes nothing else.
#include <vector>

#include "platform/engine/Registry.h"

namespace game {

class FactionWar : public engine::Component {
 public:
  static engine::Ref<FactionWar> instance;

  engine::TemplateRef squadTemplate;
  int squadSize = 3;
  // Where the members stand, in the player's own frame (x right, z forward), one per member in turn.
  std::vector<math::Vec3> squadOffsets{{-2.0f, 0, -1.5f}, {2.0f, 0, -1.5f}, {0, 0, -3.0f}};
  // Reports.
  std::vector<engine::Ref<engine::GameObject>> squad;
  bool squadPlaced = false;

  static FactionWar* Running();

  void OnCreate() override;
  void Tick() override;

  static void Describe(engine::TypeBuilder<FactionWar>& b);

 private:
  void PlaceSquad(const engine::GameObject& player);
  void ArmTheSides();

  static constexpr double kArmInterval = 0.5;
  double nextArm_ = -1;
};

}  // namespace game

#pragma once
// Whether every enemy of a story's levels can be cleared, checked for `longshot validate`: an enemy that no
// place the player can stand sees, and that no such place leads to, holds the level open until the clock
// runs out.
//
// The check works on the scene as built (never activated), from its solid box colliders alone, so it needs
// no physics world and costs a fraction of a second a scene:
// - The ground the player can walk is a grid of cells kClearableCell metres apart over the solids' extent.
//   A cell's floor is the top of what lies under it below kClearableStepHeight (the levels' ground is at
//   height 0); a cell whose body would stand inside a solid is not ground.
// - From the cells under each player spawn position of an area a level starts the player in (the nearest
//   ground for a start on a roof: the player jumps down), the player walks to neighbouring cells where a
//   line kClearableStepHeight above the floor meets no solid (lower walls and sandbags are stepped or
//   jumped over).
// - An enemy spawn position (of an area that takes enemies in such a level), or any waypoint of the route
//   its enemy follows, is cleared when a walked cell lies under it, or when a line from the eye of a walked
//   cell or of a player spawn position (roofs the player starts on) reaches the enemy's body within
//   kClearableSightRange metres without meeting a solid.
// Colliders other than boxes, triggers, and objects brought by templates do not block anything here, so
// the check can miss a wall but never calls an open enemy shut in.
//
// Each fault names the scene file, the JSON pointer of the spawn position, the levels, the enemy's marker
// and why: inside a solid, or out of every reachable sight line (with the solid that stands in the way of
// the nearest place the player can reach).
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

class LevelManager;

struct ClearableParams {
  // Named at the start of every fault ("assets/scenes/StoryOne_Levels.json").
  std::string sceneName;
  // Where a component is written in the scene file (see LevelLimitsParams::pointerOf).
  std::function<std::string(const engine::Component&)> pointerOf;
};

inline constexpr float kClearableCell = 2.0f;
inline constexpr float kClearableStepHeight = 1.1f;
inline constexpr float kClearableSightRange = 300.0f;

// The faults of the enemies `managers` can spawn, with `roots` the scene's built roots (the solids).
std::vector<std::string> CheckClearable(std::span<const LevelManager* const> managers,
                                        std::span<engine::GameObject* const> roots,
                                        const ClearableParams& params = {});

}  // namespace game

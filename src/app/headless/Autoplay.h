#pragma once
// The autoplay bot: plays a level through the same input snapshot a player's controls fill.
//
// It knows only what a player could: what the main camera shows (a point inside the view and within its
// far clip), what sight lines cast from the camera reach, what the HUD's minimap shows (the bearing of
// each enemy's arrow) and where the last hit came from (the hit-direction marker). An enemy behind a wall
// is never a target, even though the bot could read its position. Per frame it:
//   - picks the nearest visible enemy (aiming at the head when the head can be seen, else the body);
//   - turns toward it with look input (proportional, from the view's own field of view and sensitivity);
//   - scopes in for targets beyond kScopeDistance once roughly on target, and fires a trigger pulse when
//     the aim error is within the target's angular size;
//   - reloads when the ammo readout shows an empty magazine (and tops up when there is no target);
//   - with no target: just hit, it turns toward where the shot came from. Else it walks, on a grid of
//     the level's ground cast from its static colliders (WalkGrid: walls, roofs, kerbs; what a player
//     who knows the level knows), to the nearest place from which an enemy the minimap shows could be
//     seen: a sight line from that place's eye height to the enemy's reaches it unbroken. An arrow on the
//     map's edge is walked toward. The way goes round walls, jumps what is low and drops off roofs; at
//     the end the bot looks where the enemy should be, and a place that does not show it is remembered
//     as tried. Where it gets stuck on something the grid does not know, that cell is kept out of its
//     plans for a while. With nothing on the map it makes for where it last saw an enemy; with nothing
//     at all it sweeps the view round and, after every full sweep, walks somewhere not yet explored.
// It stops when the level ends (the complete or fail screen shows), or after the frame limit.
#include <cstdint>
#include <string>

#include "app/headless/Session.h"

namespace headless {

struct AutoplayOptions {
  int story = 1;
  int level = 1;
  // Frames at the session's dt before the bot gives up; 0: ten minutes of frames.
  long long frameLimit = 0;
};

struct AutoplayReport {
  std::string outcome;  // "complete", "failed", "time-over", or "unfinished" when the frame limit hit
  int shotsFired = 0;
  int hits = 0;
  int headshots = 0;
  double timeTaken = 0;  // game seconds since the level loaded
  int cashEarned = 0;
  int enemiesLeft = 0;  // living enemies when the bot stopped (0 on a cleared level)
  long long frames = 0;
  std::string error;  // set when the level could not start
};

// Loads the story's level (writing the store as the menus would) and lets the bot play it.
AutoplayReport RunAutoplay(Session& session, const AutoplayOptions& options);

}  // namespace headless

#pragma once
// What a DamageReceiver stands for, and so what reaching zero hit points does to it.
namespace fps {

enum class DamageKind {
  // An enemy's body: it dies (the NpcAi on the object stops, plays "Die" and turns its colliders off).
  Character,
  // A hit zone of a character (head, limbs): forwards damage × damageMultiplier to its owner Character.
  BodyPart,
  // A crate or pane: it breaks (hides itself, shows its broken pieces and throws them apart).
  Breakable,
  // A barrel: it explodes (damages and pushes what is in reach, shows the explosion effect).
  Explosive,
  // Fruit hanging in a tree: it drops (its rigid body starts to fall).
  FallingFruit,
};

}  // namespace fps

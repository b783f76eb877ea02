#pragma once
// Figure: an articulated person posed from its Animator. The skeleton is content (the bones' names,
// parents and joint positions); the motion is the library of humanoid clips below, picked by the
// Animator's current state and blended over `blendTime` when the state changes.
//
// Bones are objects directly below the figure's object, named like the bones (a bone may play a
// humanoid role under another name: the enemy's spine is its "Body" hit zone). Their parts (renderers,
// hit-zone colliders) are children of those objects, so whatever hangs on a bone moves with it: the head
// zone follows the head the player sees. The figure writes each bone object's local placement (relative to
// the figure's object) once per frame, after the animators have updated (AnimModule), so what is drawn in
// a frame and what the next frame's shots meet are the same pose.
//
// A bone that carries only looks (its object and everything below it hold nothing but renderers) is placed
// only while a front end draws the view; a headless run places just the bones something else reads (hit
// zones, the muzzle, their parents), exactly where a drawn run places them. What hangs on a bone is judged
// when the figure binds its bones, on its first pose. A pose that would be made from the very inputs of the
// last one (a body lying still, a held clip) is not made again while the bones stand as it left them.
//
// Humanoid bone names the clips move (any other bone keeps its joint position, unrotated): Hips, Spine,
// Head, UpperArmL, LowerArmL, HandL, UpperArmR, LowerArmR, HandR, ThighL, ShinL, ThighR, ShinR, Rifle.
// With a Rifle bone the hands hold it (a two-bone reach for each arm: right hand on the grip, left under
// the fore-end), whatever the clip does with the rifle; without one the arms follow the clip.
//
// Clips: Idle, Walk, Run (cycles over the state's normalized time), Aim, Fire (recoil over the state),
// Hit (a flinch), Dead (crumples and falls along `fallDirection`, lying still at the end), Kneel (tied,
// hands behind the back), Stand, Wave. A state plays the clip of its own name unless `clips` maps it;
// a state with no clip of that name plays Idle.
//
// Content: {"type": "Figure", "bones": [{"name": "Hips", "parent": "", "position": [0, 0.98, 0]}, ...],
//           "clips": [{"state": "Tied", "clip": "Kneel"}]}
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/math/Math.h"

namespace anim {

class Animator;

struct FigureBone {
  std::string name;              // the bone's object below the figure
  std::string role;              // the humanoid bone it is (see above); empty: its name
  std::string parent;            // the parent bone's name; empty: the figure's object
  math::Vec3 position{0, 0, 0};  // the joint, in the parent bone's space

  static void Describe(engine::TypeBuilder<FigureBone>& b) {
    b.Field("name", &FigureBone::name)
        .Field("role", &FigureBone::role)
        .Field("parent", &FigureBone::parent)
        .Field("position", &FigureBone::position);
  }
};

struct FigureClip {
  std::string state;
  std::string clip;
  float blendTime = -1;  // seconds of cross-fade into this state; negative: the figure's own

  static void Describe(engine::TypeBuilder<FigureClip>& b) {
    b.Field("state", &FigureClip::state)
        .Field("clip", &FigureClip::clip)
        .Field("blendTime", &FigureClip::blendTime);
  }
};

class Figure : public engine::Component {
 public:
  enum Slot {
    kHips,
    kSpine,
    kHead,
    kUpperArmL,
    kLowerArmL,
    kHandL,
    kUpperArmR,
    kLowerArmR,
    kHandR,
    kThighL,
    kShinL,
    kThighR,
    kShinR,
    kRifle,
    kSlotCount,
    kNoSlot = kSlotCount
  };
  enum class Clip { Idle, Walk, Run, Aim, Fire, Hit, Dead, Kneel, Stand, Wave };

  // A pose: each humanoid bone's rotation relative to its parent, the hips' offset from their joint, the
  // rifle's offset from its joint, and where the hands reach when there is no rifle (in the spine's
  // space; used when `reach` is set).
  struct Pose {
    std::array<math::Quat, kSlotCount> rotation;
    math::Vec3 hipsOffset{0, 0, 0};
    math::Vec3 rifleOffset{0, 0, 0};
    bool reachL = false, reachR = false;
    math::Vec3 handL{0, 0, 0}, handR{0, 0, 0};
    Pose() { rotation.fill(math::Identity()); }
  };
  // `a` toward `b` by `w` (0..1); without `limbs` the arms' and legs' rotations are left at rest.
  static Pose Blend(const Pose& a, const Pose& b, float w, bool limbs = true);
  // The arms' and legs' bones.
  static bool IsLimb(Slot slot);

  std::vector<FigureBone> bones;
  std::vector<FigureClip> clips;
  float blendTime = 0.2f;  // seconds of cross-fade into a new state
  // The horizontal way a dying figure falls, in world space (the hit's direction; NpcAi sets it). Zero:
  // backward.
  math::Vec3 fallDirection{0, 0, 0};
  engine::Ref<Animator> animator;  // found on the object or above it when unset

  // Reports.
  // The clip now playing; a figure without an Animator plays the clip named here (a posed statue).
  std::string clipName;

  // The clip `name` names, if any.
  static bool ClipByName(std::string_view name, Clip& out);
  // The clip `clip` at `time` (its state's normalized time; cycles repeat every 1), for a figure whose
  // phase offset is `phase` (0..1, staggers idle breathing between figures).
  // Without `limbs` the arms and legs are left at rest (nothing would place them).
  static Pose Evaluate(Clip clip, float time, float phase, const math::Vec3& fallLocal, bool limbs = true);
  // Slot of a humanoid bone name, or kNoSlot.
  static Slot SlotOf(std::string_view name);

  // Poses the bones for the animator's current state now (the AnimModule calls it every frame after the
  // animators; tests may call it after Animator::Update). The bones that carry only looks are placed when
  // the view is drawn (render::RenderModule::presented).
  void Update(float dt);

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

  static void Describe(engine::TypeBuilder<Figure>& b) {
    b.Field("bones", &Figure::bones)
        .Field("clips", &Figure::clips)
        .Field("blendTime", &Figure::blendTime)
        .Field("fallDirection", &Figure::fallDirection)
        .Field("animator", &Figure::animator)
        .Field("clipName", &Figure::clipName);
  }

 private:
  friend class AnimModule;
  struct Bound {
    engine::GameObject* object = nullptr;
    int parent = -1;  // index into bound_, -1: the figure's object
    Slot slot = kNoSlot;
    bool looksOnly = false;  // nothing but renderers on and below it, and no bone below it that has more
    math::Vec3 joint{0, 0, 0};
  };
  void Bind();
  const FigureClip* Mapping(const std::string& state) const;
  void PoseNow(float dt, bool looks);
  void Apply(const Pose& pose, bool looks);
  // Whether every bone the last Apply placed (all, or those that carry more than looks) still has the local
  // placement it gave.
  bool BonesAsPlaced(bool looks) const;

  // What a pose is made from, besides the figure's steady phase.
  struct Inputs {
    Clip clip = Clip::Idle;
    float time = 0;
    math::Vec3 fall{0, 0, 0};
    bool looks = false;
    bool operator==(const Inputs&) const = default;
  };
  struct Placed {
    math::Vec3 position{0, 0, 0};
    math::Quat rotation = math::Identity();
  };

  std::vector<Bound> bound_;
  std::vector<math::Mat4> space_;     // each bound bone's placement in the figure's space, this frame
  std::vector<unsigned char> moved_;  // scratch of Apply: the bones its second pass placed again
  std::vector<Placed> placed_;        // each bound bone's local placement as the last Apply wrote it
  Inputs lastInputs_;
  bool plain_ = false;  // the last pose was made from lastInputs_ alone (no cross-fade)
  std::array<int, kSlotCount> slotIndex_{};
  bool bindDone_ = false;
  bool posed_ = false;
  bool limbsMatter_ = false;  // some arm or leg carries more than looks
  std::string lastState_;
  std::string lastClipSource_;  // the name the clip was last looked up by, and what it found
  Clip lastClip_ = Clip::Idle;
  bool lastClipFound_ = false;
  float sinceChange_ = 0;
  float blendNow_ = 0.2f;
  Pose from_, last_;
  float phase_ = 0;
  int slot_ = -1;  // place in the AnimModule's list
};

}  // namespace anim

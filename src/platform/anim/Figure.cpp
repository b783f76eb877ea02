/*
 * Poses a figure's bones from formulas rather than stored keyframes. On each update PoseNow takes
 * the animator's state and time, maps the state to a clip, has Evaluate compute a pose,
 * cross-fades it with Blend after a state change and hands it to Apply. Apply chains the bones
 * parent first, bends the arms so the hands meet their targets and writes the objects' transforms.
 * Bind resolves the bone list before the first pose. When nothing is presented, bones that carry
 * only renderers are skipped, so code that reads other bones still finds them placed.
 */
#include "platform/anim/Figure.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/anim/AnimModule.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"

namespace anim {

LONGSHOT_REGISTER(FigureBone);
LONGSHOT_REGISTER(FigureClip);
LONGSHOT_REGISTER(Figure);

namespace {

constexpr float kTau = 6.2831853f;

constexpr std::pair<const char*, Figure::Slot> kSlotNames[] = {
    {"Hips", Figure::kHips},           {"Spine", Figure::kSpine},         {"Head", Figure::kHead},
    {"UpperArmL", Figure::kUpperArmL}, {"LowerArmL", Figure::kLowerArmL}, {"HandL", Figure::kHandL},
    {"UpperArmR", Figure::kUpperArmR}, {"LowerArmR", Figure::kLowerArmR}, {"HandR", Figure::kHandR},
    {"ThighL", Figure::kThighL},       {"ShinL", Figure::kShinL},         {"ThighR", Figure::kThighR},
    {"ShinR", Figure::kShinR},         {"Rifle", Figure::kRifle}};

// PoseNow indexes this table by the clip's value to report `clipName`, so the entries must stay in
// enum order. The assert below compares the count and the last entry.
constexpr std::pair<const char*, Figure::Clip> kClipNames[] = {
    {"Idle", Figure::Clip::Idle}, {"Walk", Figure::Clip::Walk},   {"Run", Figure::Clip::Run},
    {"Aim", Figure::Clip::Aim},   {"Fire", Figure::Clip::Fire},   {"Hit", Figure::Clip::Hit},
    {"Dead", Figure::Clip::Dead}, {"Kneel", Figure::Clip::Kneel}, {"Stand", Figure::Clip::Stand},
    {"Wave", Figure::Clip::Wave}};
static_assert(std::size(kClipNames) == static_cast<std::size_t>(Figure::Clip::Wave) + 1 &&
                  kClipNames[static_cast<std::size_t>(Figure::Clip::Wave)].second == Figure::Clip::Wave,
              "the clip names are listed in the order of the clips");

// Angles in degrees. For bones that point up (spine, head) a positive pitch leans forward; for bones
// that hang (arms, legs) Swing moves the limb forward and Bend folds a knee backward.
math::Quat Rot(float pitch, float yaw = 0, float roll = 0) {
  return math::Euler(pitch, yaw, roll);
}
// A positive pitch tips an upward bone forward but a hanging one backward, hence the minus. The
// outward roll changes sign for the left side so both limbs move away from the body.
math::Quat Swing(float forward, float outward = 0, bool left = false) {
  return math::Euler(-forward, 0, left ? -outward : outward);
}
math::Quat Bend(float degrees) {
  return math::Euler(degrees, 0, 0);
}

float Ease(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// The shortest rotation taking direction `a` to direction `b` (both non-zero).
math::Quat FromTo(math::Vec3 a, math::Vec3 b) {
  a = glm::normalize(a);
  b = glm::normalize(b);
  const float d = glm::dot(a, b);
  // For nearly opposite directions the cross product vanishes and gives no axis, so a half turn
  // about any perpendicular axis is used. If `a` lies along X, the first candidate vanishes too
  // and Z is tried.
  if (d < -0.9999f) {
    math::Vec3 axis = glm::cross(math::Vec3(1, 0, 0), a);
    if (glm::length(axis) < 1e-4f) axis = glm::cross(math::Vec3(0, 0, 1), a);
    return glm::angleAxis(3.14159265f, glm::normalize(axis));
  }
  const math::Vec3 c = glm::cross(a, b);
  // Normalising (1 + cos, sin x axis) yields the half-angle quaternion without trigonometry: at 90
  // degrees (1, axis) becomes (0.707, 0.707 x axis). The constructor takes w first.
  return glm::normalize(math::Quat(1 + d, c.x, c.y, c.z));
}

math::Mat4 Placement(const math::Vec3& position, const math::Quat& rotation) {
  math::Mat4 m = glm::mat4_cast(rotation);
  m[3] = math::Vec4(position, 1);
  return m;
}

// Whether `o` and everything below it hold renderers only. A bone's own object may hold nothing; any other
// object that holds nothing is a point some code reads (a muzzle).
bool LooksOnly(const engine::GameObject& o, bool bone) {
  // One component that is not a renderer, anywhere below, makes the answer false, and Apply then
  // places the bone even when nothing is presented.
  if (!bone && o.componentCount() == 0) return false;
  for (std::size_t i = 0; i < o.componentCount(); ++i)
    if (!dynamic_cast<const render::Renderer*>(o.component(i))) return false;
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (!LooksOnly(*o.child(i), false)) return false;
  return true;
}

// Legs standing: feet a little apart, knees soft.
void Stance(Figure::Pose& p) {
  p.rotation[Figure::kThighL] = Swing(0, 3, true);
  p.rotation[Figure::kThighR] = Swing(0, 3);
  p.rotation[Figure::kShinL] = Bend(3);
  p.rotation[Figure::kShinR] = Bend(3);
}

// Arms hanging, a little away from the body, elbows soft.
void ArmsDown(Figure::Pose& p, float swing = 0) {
  p.rotation[Figure::kUpperArmL] = Swing(swing, 8, true);
  p.rotation[Figure::kUpperArmR] = Swing(-swing, 8);
  // Only the arm that is forward folds its elbow further: a swing of 18 gives the left forearm 30
  // degrees and the right one 12.
  p.rotation[Figure::kLowerArmL] = Swing(12 + std::max(0.0f, swing));
  p.rotation[Figure::kLowerArmR] = Swing(12 + std::max(0.0f, -swing));
}

// The rifle across the body, muzzle down and to the left (the relaxed carry).
void LowReady(Figure::Pose& p) {
  p.rotation[Figure::kRifle] = Rot(35, -30);
  p.rifleOffset = {-0.07f, -0.2f, 0.0f};
}

// One step cycle at `phase` (0..1): stride `stride` degrees, knee lift `lift`.
void Stride(Figure::Pose& p, float phase, float stride, float lift, float bob, bool limbs) {
  // The knee term is a quarter cycle ahead of the thigh, so a knee folds while its leg travels
  // forward and is nearly straight while it travels back. In Walk at phase 0 the left shin bends 4
  // + 38 = 42 degrees.
  const float a = phase * kTau;
  if (limbs) {
    p.rotation[Figure::kThighL] = Swing(stride * std::sin(a), 2, true);
    p.rotation[Figure::kThighR] = Swing(-stride * std::sin(a), 2);
    p.rotation[Figure::kShinL] = Bend(4 + lift * std::max(0.0f, std::cos(a)));
    p.rotation[Figure::kShinR] = Bend(4 + lift * std::max(0.0f, -std::cos(a)));
  }
  // The hips move at twice the step frequency because a cycle holds two steps: offset 0 as the
  // legs pass, down to -2 x `bob` at full stride, and never above rest.
  p.hipsOffset.y = -bob + bob * std::cos(2 * a);
  p.rotation[Figure::kHips] = Rot(0, 6 * std::sin(a));
}

}  // namespace

// Names match exactly. On failure `out` is left untouched, so callers must look at the result
// before using it.
bool Figure::ClipByName(std::string_view name, Clip& out) {
  for (const auto& [n, c] : kClipNames)
    if (name == n) {
      out = c;
      return true;
    }
  return false;
}

// The range tests rely on the arm slots, and likewise the leg slots, being contiguous in Slot's
// declaration order.
bool Figure::IsLimb(Slot slot) {
  return (slot >= kUpperArmL && slot <= kHandR) || (slot >= kThighL && slot <= kShinR);
}

Figure::Slot Figure::SlotOf(std::string_view name) {
  for (const auto& [n, s] : kSlotNames)
    if (name == n) return s;
  return kNoSlot;
}

// The result depends on the arguments alone, which lets PoseNow skip work when they repeat.
// `fallLocal` is in the figure's space and must be horizontal. With `limbs` false the limb slots
// keep the pose's initial rotations, and the caller must not place them.
Figure::Pose Figure::Evaluate(Clip clip, float time, float phase, const math::Vec3& fallLocal, bool limbs) {
  Pose p;
  const float breath = std::sin((time + phase) * kTau);
  switch (clip) {
    case Clip::Idle:
      if (limbs) Stance(p);
      if (limbs) ArmsDown(p);
      LowReady(p);
      p.rotation[kSpine] = Rot(3 + 1.2f * breath);
      // The head's sway takes two passes of the clip, so it stays continuous only because a
      // looping state's time runs on past 1 instead of wrapping.
      p.rotation[kHead] = Rot(-3 + breath, 8 * std::sin((time * 0.5f + phase) * kTau));
      break;
    case Clip::Stand:
      if (limbs) Stance(p);
      if (limbs) ArmsDown(p, 2 * breath);
      p.rotation[kSpine] = Rot(1 + breath);
      p.rotation[kHead] = Rot(-2, 6 * std::sin((time * 0.5f + phase) * kTau));
      break;
    case Clip::Walk: {
      const float a = time * kTau;
      Stride(p, time, 24, 38, 0.025f, limbs);
      if (limbs) ArmsDown(p, 18 * std::sin(a));
      LowReady(p);
      // The spine yaws against the hips, -5 degrees to their 6, so the chest stays nearly square
      // to the direction of travel.
      p.rotation[kSpine] = Rot(5, -5 * std::sin(a));
      p.rotation[kHead] = Rot(-4);
      break;
    }
    case Clip::Run: {
      const float a = time * kTau;
      Stride(p, time, 42, 75, 0.045f, limbs);
      if (limbs) ArmsDown(p, 35 * std::sin(a));
      p.rotation[kRifle] = Rot(-20, -45);
      p.rifleOffset = {-0.09f, -0.12f, 0.0f};
      p.rotation[kSpine] = Rot(14, -8 * std::sin(a));
      p.rotation[kHead] = Rot(-12);
      break;
    }
    case Clip::Aim:
    case Clip::Fire: {
      // Bladed stance: left foot forward, cheek on the stock.
      if (limbs) {
        p.rotation[kThighL] = Swing(14, 3, true);
        p.rotation[kShinL] = Bend(10);
        p.rotation[kThighR] = Swing(-10, 5);
        p.rotation[kShinR] = Bend(5);
      }
      p.hipsOffset.y = -0.02f;
      p.rotation[kSpine] = Rot(6 + 0.6f * breath);
      p.rotation[kHead] = Rot(5, 0, -8);
      if (clip == Clip::Fire) {
        // The recoil is strongest at time 0 and dies away with the square: halfway k is 0.25,
        // which leaves 2.25 degrees of muzzle rise. At 1 the spine and head are back at Aim's
        // angles, apart from its breathing.
        const float kick = (1 - std::clamp(time, 0.0f, 1.0f));
        const float k = kick * kick;
        p.rifleOffset = {0, 0.015f * k, -0.06f * k};
        p.rotation[kRifle] = Rot(-9 * k);
        p.rotation[kSpine] = Rot(6 - 4 * k);
        p.rotation[kHead] = Rot(5 - 4 * k, 0, -8);
      }
      break;
    }
    case Clip::Hit: {
      const float t = std::clamp(time, 0.0f, 1.0f);
      // The square root makes the flinch quick and the recovery slow: k peaks at t = 0.25 and is
      // back to 0 at t = 1.
      const float k = std::sin(3.14159265f * std::sqrt(t));
      if (limbs) Stance(p);
      LowReady(p);
      if (limbs) {
        p.rotation[kShinL] = Bend(3 + 18 * k);
        p.rotation[kShinR] = Bend(3 + 10 * k);
      }
      p.hipsOffset.y = -0.05f * k;
      p.rotation[kSpine] = Rot(-16 * k, 14 * k, 6 * k);
      p.rotation[kHead] = Rot(-22 * k, -10 * k);
      // Added to the carry offset that LowReady has set, so this must come after that call.
      p.rifleOffset += math::Vec3(0, 0.08f * k, -0.04f * k);
      break;
    }
    case Clip::Dead: {
      // Knees give first, then the body topples about the feet along the fall and lies still.
      const float t = std::clamp(time, 0.0f, 1.0f);
      // The phases overlap: the knees finish giving at t = 0.3, while the topple runs from t =
      // 0.12 to 0.72. After that the pose no longer changes.
      const float buckle = Ease(t / 0.3f);
      const float topple = std::clamp((t - 0.12f) / 0.6f, 0.0f, 1.0f);
      const float angle = 88.0f * topple * topple;  // accelerating, like a body falling
      // Without a usable direction the body falls backward, along -Z; normalising a zero vector
      // would spoil the pose.
      math::Vec3 dir = glm::length(fallLocal) > 1e-4f ? glm::normalize(fallLocal) : math::Vec3(0, 0, -1);
      // Up x direction gives the horizontal axis that tips the body towards `dir`. A vertical
      // direction would leave no axis, which is why PoseNow flattens it.
      const math::Vec3 axis = glm::normalize(glm::cross(math::Vec3(0, 1, 0), dir));
      const math::Quat fall = glm::angleAxis(angle * math::kDegToRad, axis);
      // As the body goes over the legs straighten again: with `buckle` and `topple` both at 1, 34
      // degrees shrink to 6.8.
      const float kneel = 34 * buckle * (1 - 0.8f * topple);
      const float hipHeight = 0.98f - 0.2f * buckle * (1 - topple);
      // Pivot at the feet; at the end the pelvis rests its own thickness above the ground.
      const math::Vec3 hips = fall * math::Vec3(0, hipHeight, 0) + math::Vec3(0, 0.13f, 0) * topple;
      // The pose stores an offset from the standing hip height, so 0.98 must agree with the start
      // value of `hipHeight`; then the offset is zero at t = 0. At the end the height is 0.98 x
      // cos 88 + 0.13, about 0.16.
      p.hipsOffset = hips - math::Vec3(0, 0.98f, 0);
      // The knees bend forward of the body whichever way it falls.
      p.rotation[kHips] = fall;
      if (limbs) {
        p.rotation[kThighL] = Swing(kneel * 0.8f, 6, true);
        p.rotation[kThighR] = Swing(kneel * 0.5f, 10);
        p.rotation[kShinL] = Bend(kneel * 1.6f);
        p.rotation[kShinR] = Bend(kneel * 1.2f);
      }
      p.rotation[kSpine] = Rot(18 * buckle * (1 - topple), 0, 8 * topple);
      p.rotation[kHead] = Rot(25 * buckle * (1 - topple) - 10 * topple, 30 * topple, 25 * topple);
      if (limbs) {
        // Called for the elbows; the upper arms it sets are replaced just below, so the order
        // matters.
        ArmsDown(p);
        p.rotation[kUpperArmL] = Swing(20 * topple, 35 * topple, true);
        p.rotation[kUpperArmR] = Swing(-10 * topple, 30 * topple);
      }
      // The rifle slips out of the carry as the hands let go.
      p.rotation[kRifle] = Rot(35 + 40 * buckle, -30 - 40 * topple, 60 * topple);
      p.rifleOffset = math::Vec3(-0.07f, -0.2f, 0) + math::Vec3(0.15f, -0.2f, 0.05f) * buckle;
      break;
    }
    case Clip::Kneel: {
      // On the right knee, hands tied behind the back, head down.
      if (limbs) {
        p.rotation[kThighL] = Swing(88, 6, true);
        p.rotation[kShinL] = Bend(88);
        p.rotation[kThighR] = Swing(-5, 4);
        p.rotation[kShinR] = Bend(92);
      }
      p.hipsOffset = {0, -0.44f, 0};
      p.rotation[kSpine] = Rot(8 + 1.5f * breath);
      p.rotation[kHead] = Rot(22 + 2 * breath, 10 * std::sin((time * 0.5f + phase) * kTau));
      // Reach targets are given in the spine's space, with negative z behind the back. Apply uses
      // them only when it has no rifle to put the hands on.
      p.reachL = p.reachR = true;
      p.handL = {-0.05f, 0.06f, -0.2f};
      p.handR = {0.05f, 0.06f, -0.2f};
      break;
    }
    case Clip::Wave: {
      if (limbs) Stance(p);
      if (limbs) ArmsDown(p);
      p.rotation[kSpine] = Rot(-2 + breath);
      p.rotation[kHead] = Rot(-6);
      p.reachR = true;
      // The hand sweeps x between 0.26 and 0.46, twice per pass of the clip.
      p.handR = {0.36f + 0.1f * std::sin(time * 2 * kTau), 0.92f, 0.06f};
      break;
    }
  }
  return p;
}

// With `limbs` false, limb rotations are left at their initial values, as in Evaluate, since they
// will not be placed.
Figure::Pose Figure::Blend(const Pose& a, const Pose& b, float w, bool limbs) {
  Pose out;
  for (std::size_t i = 0; i < out.rotation.size(); ++i)
    if (limbs || !IsLimb(static_cast<Slot>(i))) out.rotation[i] = glm::slerp(a.rotation[i], b.rotation[i], w);
  out.hipsOffset = glm::mix(a.hipsOffset, b.hipsOffset, w);
  out.rifleOffset = glm::mix(a.rifleOffset, b.rifleOffset, w);
  // A reach blends in from (or out to) where the arm would hang: take the target of the pose that has it.
  out.reachL = w < 0.5f ? a.reachL : b.reachL;
  out.reachR = w < 0.5f ? a.reachR : b.reachR;
  // Targets are mixed only when both poses reach. From Idle to Wave the right hand stays free
  // until w = 0.5 and then goes to Wave's own target, not to a mix with an unused one.
  out.handL = a.reachL && b.reachL ? glm::mix(a.handL, b.handL, w) : (b.reachL ? b.handL : a.handL);
  out.handR = a.reachR && b.reachR ? glm::mix(a.handR, b.handR, w) : (b.reachR ? b.handR : a.handR);
  return out;
}

// An animator set beforehand is kept. If none is found either, PoseNow plays `clipName` at time 0.
void Figure::OnCreate() {
  if (!animator) animator.Reset(gameObject().GetComponentInParent<Animator>());
}

void Figure::OnActivate() {
  engine().Get<AnimModule>().Add(*this);
}

void Figure::OnDeactivate() {
  engine().Get<AnimModule>().Remove(*this);
}

// Resolves the bone list into `bound_`, whose order is the evaluation order: a parent must come
// before its children, because Apply reads the parent's matrix from the same pass. A bone left out
// here also makes the bones naming it as parent fail.
void Figure::Bind() {
  bindDone_ = true;
  bound_.clear();
  slotIndex_.fill(-1);
  for (const FigureBone& bone : bones) {
    Bound b;
    b.object = gameObject().Find(bone.name);
    if (!b.object) {
      engine::Log::Error("Figure " + gameObject().Path() + ": bone \"" + bone.name +
                         "\" has no object of that name below the figure; it is not posed");
      continue;
    }
    // An empty parent leaves the index negative, which places the bone directly in the figure's
    // space.
    if (!bone.parent.empty()) {
      for (std::size_t i = 0; i < bound_.size(); ++i)
        if (bone.parent == bound_[i].object->name()) b.parent = static_cast<int>(i);
      if (b.parent < 0) {
        engine::Log::Error("Figure " + gameObject().Path() + ": bone \"" + bone.name + "\" names parent \"" +
                           bone.parent + "\", which is not a bone listed before it; it is not posed");
        continue;
      }
    }
    // A role lets an object with any name take a slot. A bone with neither a known role nor a
    // known name keeps its rest joint and simply follows its parent.
    b.slot = SlotOf(bone.role.empty() ? bone.name : bone.role);
    b.looksOnly = LooksOnly(*b.object, true);
    b.joint = bone.position;
    if (b.slot != kNoSlot) slotIndex_[b.slot] = static_cast<int>(bound_.size());
    bound_.push_back(b);
  }
  // A bone that places one that matters matters too (parents come first).
  for (std::size_t i = bound_.size(); i-- > 0;)
    if (!bound_[i].looksOnly && bound_[i].parent >= 0)
      bound_[static_cast<std::size_t>(bound_[i].parent)].looksOnly = false;
  // True when an arm or leg bone carries, or places, something other than a renderer. The limbs
  // and the arms' reach are then computed even when nothing is presented.
  limbsMatter_ = false;
  for (const Bound& b : bound_)
    if (b.slot != kNoSlot && IsLimb(b.slot) && !b.looksOnly) limbsMatter_ = true;
  space_.assign(bound_.size(), math::Mat4(1));
  placed_.assign(bound_.size(), Placed{});
  for (const FigureClip& c : clips) {
    Clip ignored;
    if (!ClipByName(c.clip, ignored))
      engine::Log::Error("Figure " + gameObject().Path() + ": state \"" + c.state + "\" names clip \"" +
                         c.clip + "\", which is not a figure clip; it plays Idle");
  }
  // A steady phase per figure (from its path, never the random source, which would shift every seeded
  // run), so that a squad does not breathe in step.
  phase_ = static_cast<float>(std::hash<std::string>{}(gameObject().Path()) % 1000) / 1000.0f;
}

// The pointer refers into `clips`, so it must not be kept across changes to that list. Null makes
// PoseNow try the state's own name as a clip name.
const FigureClip* Figure::Mapping(const std::string& state) const {
  for (const FigureClip& c : clips)
    if (c.state == state) return &c;
  return nullptr;
}

void Figure::Update(float dt) {
  // Without a render module, or with one that is not presenting, bones that hold only looks are
  // not posed.
  const auto* view = engine().Find<render::RenderModule>();
  PoseNow(dt, view && view->presented);
}

void Figure::PoseNow(float dt, bool looks) {
  if (!bindDone_) Bind();
  if (bound_.empty()) return;
  const Animator* a = animator.Get();
  // The reference may be bound to `clipName` itself, which is written further down.
  const std::string& state = a && a->initialised ? a->currentState : clipName;
  const float time = a && a->initialised ? a->NormalizedTime() : 0.0f;
  const FigureClip* mapping = Mapping(state);
  const std::string& source = mapping ? mapping->clip : state;
  // The name is looked up again only when it changes. The empty test covers a first run with an
  // empty source, which would otherwise equal the initial value and skip the lookup.
  if (source != lastClipSource_ || lastClipSource_.empty()) {
    lastClipSource_ = source;
    lastClipFound_ = ClipByName(source, lastClip_);
  }
  const Clip clip = lastClipFound_ ? lastClip_ : Clip::Idle;

  math::Vec3 fall = fallDirection;
  fall.y = 0;
  if (glm::length(fall) > 1e-4f) {
    // The direction is turned from world space into the figure's. A tilted figure can bring back a
    // vertical part, so y is cleared a second time.
    fall = glm::inverse(transform().rotation()) * fall;
    fall.y = 0;
  }
  // Unplaced limbs need no rotations (nor would a cross-fade read them: the view is drawn from the start).
  const bool limbs = looks || limbsMatter_;
  if (!posed_) {
    posed_ = true;
    lastState_ = state;
    // A large elapsed time keeps the first pose from fading in from a pose that was never shown.
    sinceChange_ = 1e9f;
  } else if (state != lastState_) {
    lastState_ = state;
    // The fade starts from the last pose used, even one that was itself mid-fade, so an
    // interrupted fade does not jump. With zero elapsed time a fading update still shows the old
    // pose.
    from_ = last_;
    sinceChange_ = 0;
    // A negative `blendTime` in the mapping means the figure's own value applies; zero switches at
    // once.
    blendNow_ = mapping && mapping->blendTime >= 0 ? mapping->blendTime : blendTime;
  } else {
    sinceChange_ += std::max(0.0f, dt);
  }
  // Must stay below the last use of `state` and `source`, since either may refer to this very
  // string.
  clipName = kClipNames[static_cast<std::size_t>(clip)].first;
  // Testing for a positive `blendNow_` also keeps the division below from dividing by zero.
  const bool blending = blendNow_ > 0 && sinceChange_ < blendNow_;
  // A pose made from the very inputs of the last one is the last one (a body lying still, a held clip):
  // while nothing else moved the bones, they already stand where this pose would put them.
  const Inputs inputs{clip, time, fall, looks};
  // `plain_` is false after a blended pose, so the first update past a fade is evaluated in full.
  // `looks` is one of the inputs, so bones skipped while nothing was presented get placed once
  // something is.
  if (!blending && plain_ && inputs == lastInputs_ && BonesAsPlaced(looks)) return;
  Pose pose = Evaluate(clip, time, phase_, fall, limbs);
  if (blending) pose = Blend(from_, pose, Ease(sinceChange_ / blendNow_), limbs);
  plain_ = !blending;
  lastInputs_ = inputs;
  last_ = pose;
  Apply(pose, looks);
}

// Exact comparison is intended: the values were copied from the transforms after Apply wrote them,
// so any difference means something else moved the bone.
bool Figure::BonesAsPlaced(bool looks) const {
  for (std::size_t i = 0; i < bound_.size(); ++i) {
    if (bound_[i].looksOnly && !looks) continue;
    const engine::Transform& t = bound_[i].object->transform();
    if (t.localPosition != placed_[i].position || t.localRotation != placed_[i].rotation) return false;
  }
  return true;
}

void Figure::Apply(const Pose& pose, bool looks) {
  // Works on a copy, because reaching overwrites arm rotations while the caller's pose stays as
  // evaluated for later fades.
  std::array<math::Quat, kSlotCount> rotation = pose.rotation;
  // Slots whose rotation the reach changed: a second pass places only them and the bones below them.
  std::array<bool, kSlotCount> reposed{};
  // Builds each bone's matrix in the figure's space as parent x local, which relies on parents
  // coming first. Bones skipped for holding only looks keep old matrices; Bind has made sure that
  // no bone still being placed depends on one.
  auto Forward = [&](bool onlyReposed) {
    if (onlyReposed) moved_.assign(bound_.size(), 0);
    for (std::size_t i = 0; i < bound_.size(); ++i) {
      const Bound& b = bound_[i];
      if (b.looksOnly && !looks) continue;
      if (onlyReposed) {
        // A moved parent moves its children, so the flag travels down the chain to bones without a
        // slot as well.
        const bool below = b.parent >= 0 && moved_[static_cast<std::size_t>(b.parent)];
        if (!below && (b.slot == kNoSlot || !reposed[b.slot])) continue;
        moved_[i] = 1;
      }
      math::Vec3 joint = b.joint;
      math::Quat r = math::Identity();
      if (b.slot != kNoSlot) {
        r = rotation[b.slot];
        if (b.slot == kHips) joint += pose.hipsOffset;
        if (b.slot == kRifle) joint += pose.rifleOffset;
      }
      const math::Mat4 local = Placement(joint, r);
      space_[i] = b.parent < 0 ? local : space_[static_cast<std::size_t>(b.parent)] * local;
    }
  };
  Forward(false);

  // The hands' targets in the figure's space: the rifle's grip and fore-end, or the clip's reach. Unplaced
  // arms (headless, nothing but looks on them) reach for nothing.
  const int rifle = (looks || limbsMatter_) ? slotIndex_[kRifle] : -1;
  const int spine = (looks || limbsMatter_) ? slotIndex_[kSpine] : -1;
  bool reached = false;
  // Two-bone reach: finds the elbow of the triangle formed by shoulder, target and the two arm
  // lengths, bent towards `pole`. `target` and `pole` are in the figure's space. It does nothing
  // unless the three bones are bound and parented directly one to the next.
  auto ReachFor = [&](Slot upper, Slot lower, Slot hand, const math::Vec3& target, const math::Vec3& pole) {
    const int u = slotIndex_[upper], l = slotIndex_[lower], h = slotIndex_[hand];
    if (u < 0 || l < 0 || h < 0 || bound_[static_cast<std::size_t>(l)].parent != u ||
        bound_[static_cast<std::size_t>(h)].parent != l)
      return;
    if (!looks && bound_[static_cast<std::size_t>(u)].looksOnly) return;
    const Bound& ub = bound_[static_cast<std::size_t>(u)];
    const math::Mat4 parent = ub.parent < 0 ? math::Mat4(1) : space_[static_cast<std::size_t>(ub.parent)];
    // The upper arm's rotation is relative to its parent, so the problem is solved in that space.
    // The pole is a direction, so its w of 0 leaves the translation out.
    const math::Mat4 toParent = glm::inverse(parent);
    const math::Vec3 t = math::Vec3(toParent * math::Vec4(target, 1));
    const math::Vec3 polePs = glm::normalize(math::Vec3(toParent * math::Vec4(pole, 0)));
    const math::Vec3 s = ub.joint;
    const math::Vec3 restUpper = bound_[static_cast<std::size_t>(l)].joint;
    const math::Vec3 restLower = bound_[static_cast<std::size_t>(h)].joint;
    const float la = glm::length(restUpper), lb = glm::length(restLower);
    if (la < 1e-4f || lb < 1e-4f) return;
    math::Vec3 v = t - s;
    float d = glm::length(v);
    const math::Vec3 dir = d > 1e-5f ? v / d : math::Vec3(0, -1, 0);
    // Keeps the triangle solvable. With lengths 0.3 and 0.25, a target 0.7 away is treated as
    // 0.549 and the arm points at it almost straight; one 0.02 away is treated as 0.051.
    d = std::clamp(d, std::abs(la - lb) + 1e-3f, la + lb - 1e-3f);
    // Law of cosines for the angle at the shoulder: with both lengths and the distance at 0.3 the
    // cosine is 0.5, so the upper arm leaves the target line by 60 degrees.
    const float cosA = std::clamp((la * la + d * d - lb * lb) / (2 * la * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(1 - cosA * cosA);
    // Only the part of the pole square to the target line can steer the elbow. If the pole lies
    // along that line, another perpendicular stands in.
    math::Vec3 perp = polePs - dir * glm::dot(polePs, dir);
    if (glm::length(perp) < 1e-4f) perp = glm::cross(dir, math::Vec3(1, 0, 0));
    perp = glm::normalize(perp);
    const math::Vec3 upperDir = dir * cosA + perp * sinA;
    const math::Vec3 elbow = s + upperDir * la;
    // Aims at the clamped point, not the raw target, so the forearm keeps its length when the
    // target is out of range.
    const math::Vec3 lowerDir = glm::normalize(s + dir * d - elbow);
    const math::Quat qu = FromTo(restUpper, upperDir);
    rotation[upper] = qu;
    // The lower arm's rotation is relative to the upper arm, so the upper rotation is undone
    // first.
    rotation[lower] = FromTo(restLower, glm::inverse(qu) * lowerDir);
    rotation[hand] = math::Identity();
    reposed[upper] = reposed[lower] = reposed[hand] = true;
    reached = true;
  };
  // A bound rifle takes precedence over the clip's own reach: the right hand goes to the grip and
  // the left to a point 0.26 along the rifle's z. Both poles pull the elbows down and out to their
  // own sides.
  if (rifle >= 0) {
    const math::Mat4& r = space_[static_cast<std::size_t>(rifle)];
    const math::Vec3 grip(r * math::Vec4(0, -0.05f, 0, 1));
    const math::Vec3 foreEnd(r * math::Vec4(0, -0.04f, 0.26f, 1));
    const math::Vec3 side(r * math::Vec4(1, 0, 0, 0));
    ReachFor(kUpperArmR, kLowerArmR, kHandR, grip, side - math::Vec3(0, 1.2f, 0.4f));
    ReachFor(kUpperArmL, kLowerArmL, kHandL, foreEnd, -side * 0.4f - math::Vec3(0, 1, 0));
  } else if (spine >= 0 && (pose.reachL || pose.reachR)) {
    const math::Mat4& sp = space_[static_cast<std::size_t>(spine)];
    if (pose.reachR)
      ReachFor(kUpperArmR, kLowerArmR, kHandR, math::Vec3(sp * math::Vec4(pose.handR, 1)),
               math::Vec3(sp * math::Vec4(0.6f, -1, -0.5f, 0)));
    if (pose.reachL)
      ReachFor(kUpperArmL, kLowerArmL, kHandL, math::Vec3(sp * math::Vec4(pose.handL, 1)),
               math::Vec3(sp * math::Vec4(-0.6f, -1, -0.5f, 0)));
  }
  // Both arms are solved from the first pass's matrices, so a single second pass carries the new
  // rotations down to the hands and whatever hangs from them.
  if (reached) Forward(true);

  for (std::size_t i = 0; i < bound_.size(); ++i) {
    if (bound_[i].looksOnly && !looks) continue;
    engine::Transform& t = bound_[i].object->transform();
    // The figure-space placement is stored as the object's local one, so it comes out right only
    // where the object's parent shares the figure's frame, not where bone objects are nested in
    // each other.
    t.localPosition = math::Vec3(space_[i][3]);
    t.localRotation = glm::normalize(glm::quat_cast(glm::mat3(space_[i])));
    // Remembered for BonesAsPlaced, which decides whether the next identical pose can be skipped.
    placed_[i] = {t.localPosition, t.localRotation};
  }
}

}  // namespace anim

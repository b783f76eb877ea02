// WeaponBehavior: the presentation steps of the per-frame tick — the model in third-person view, shading,
// the shot origin, audio pitch, the muzzle renderer, the flash and light fades, aim-angle smoothing and
// the flashlight. WeaponControl.cpp calls them in the tick's order.
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CameraRig.h"
#include "platform/fps/InputState.h"
#include "platform/fps/ThirdPersonBody.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "weapons/WeaponBehavior.h"

namespace game {

namespace {

constexpr const char* kTintColor = "_TintColor";
constexpr float kAimSmoothTime = 0.14f;

math::Color Blend(const math::Color& a, const math::Color& b, float t) {
  t = math::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// The first-person model is hidden in third-person view by shrinking it, so that its children (muzzle
// points, shell ejectors) keep working; the recorded scale is restored exactly, non-uniform ones included.
void WeaponBehavior::ThirdPersonModel() {
  if (!weaponMesh) return;
  if (ThirdPerson()) {
    if (!thirdpersonState) {
      weaponMesh->transform().localScale = {0.001f, 0.001f, 0.001f};
      thirdpersonState = true;
    }
  } else if (thirdpersonState) {
    weaponMesh->transform().localScale = initialWeaponMeshScale;
    thirdpersonState = false;
  }
}

// The model darkens when the sun is hidden from a point just below the eye. The line cast runs at most
// once per updateInterval; the tint eases every frame.
void WeaponBehavior::Shading(float now) {
  const float factor = engine().time().smoothDeltaTime * 5;
  if (shadeWeapon) {
    if (sunLightObj && now > lastUpdate + updateInterval) {
      if (mainCamTransform) litPos = CamPosition() + CamUp() * -0.25f;
      if (!manualShadingMode)
        shaded = physics::Physics(engine())
                     .Linecast(litPos, sunLightObj->transform().position(),
                               static_cast<physics::LayerMask>(bulletMask))
                     .has_value();
      lastUpdate = now;
    }
    if (shaded) {
      if (smoothedColor.r > shadeColor.r) {
        smoothedColor = Blend(smoothedColor, shadeColor, factor);
        ApplyShade();
      }
    } else {
      smoothedColor = Blend(smoothedColor, math::Color{1, 1, 1, 1}, factor);
      ApplyShade();
    }
  } else {
    smoothedColor = Blend(smoothedColor, math::Color{1, 1, 1, 1}, factor);
    ApplyShade();
    shaded = false;
  }
}

void WeaponBehavior::ApplyShade() {
  for (const WeaponMaterial& slot : materialList)
    if (render::Material* m = slot.Get()) m->SetColor(render::Material::kMainColor, smoothedColor);
}

// Without either node the origin keeps its last value.
void WeaponBehavior::UpdateShotOrigin() {
  if (shotOrigin) {
    origin = shotOrigin->transform().position();
  } else if (muzzleFlash) {
    const engine::Transform& flash = muzzleFlash->transform();
    origin = flash.position() - flash.forward() * shotOriginDist;
  }
}

// Weapon sounds follow the time scale: silent at 0, lower in slow motion.
void WeaponBehavior::UpdatePitch() {
  const float scale = engine().time().timeScale;
  if (otherfx) otherfx->pitch = scale;
  if (firefx) {
    firefx->pitch = firePitch * scale;
    if (autoFireAsource1) autoFireAsource1->pitch = firefx->pitch;
    if (autoFireAsource2) autoFireAsource2->pitch = firefx->pitch;
  }
}

void WeaponBehavior::ChooseMuzzleRenderer() {
  if (ThirdPerson()) {
    muzzleRendererComponent = TPmuzzleRenderer;
    if (FPmuzzleRenderer) FPmuzzleRenderer->SetEnabled(false);
  } else {
    muzzleRendererComponent = FPmuzzleRenderer;
  }
}

// From its start alpha (0.4 to 0.5) the flash is gone in about 0.07 s (6.5 per second), 0.13 s (3.5)
// or 0.23 s (2).
void WeaponBehavior::FadeMuzzleFlash(float dt) {
  render::Renderer* flash = muzzleRendererComponent.Get();
  if (!muzzleFlash || !flash || !flash->enabled()) return;
  if (muzzleFlashColor.a > 0) {
    muzzleFlashColor.a = std::max(muzzleFlashColor.a - muzzleFlashReduction * dt, 0.0f);
    if (render::Material* m = flash->material()) m->SetColor(kTintColor, muzzleFlashColor);
  } else {
    flash->SetEnabled(false);
  }
}

// The shot sets the light to 8; it holds for muzzleLightDelay, then dims at muzzleLightReduction per
// second. Third-person view forces it off every frame.
void WeaponBehavior::FadeMuzzleLight(float now, float dt) {
  if (!muzzleLightObj) return;
  render::Light* light = muzzleLightComponent.Get();
  if (!light) return;
  if (ThirdPerson()) {
    light->SetEnabled(false);
    light->intensity = 0;
    return;
  }
  if (!light->enabled()) return;
  if (light->intensity > 0) {
    if (now - shootStartTime > muzzleLightDelay) light->intensity -= muzzleLightReduction * dt;
  }
  if (light->intensity <= 0) light->SetEnabled(false);
}

// Critically damped along the shorter arc, toward the target plus the pivot's animated yaw.
void WeaponBehavior::SmoothAimAngles() {
  const float step = engine().time().smoothDeltaTime;
  if (unarmed || !(step > 0)) return;
  math::Vec3 target{gunAnglesTarget.x, gunAnglesTarget.y + PivotAnimOffsetTarget().y, gunAnglesTarget.z};
  auto smoothAngle = [step](float current, float goal, float& velocity) {
    float to = current + math::DeltaAngle(current, goal);
    return math::SmoothDamp(current, to, velocity, kAimSmoothTime, step);
  };
  gunAngles.x = smoothAngle(gunAngles.x, target.x, gunAngleVel.x);
  gunAngles.y = smoothAngle(gunAngles.y, target.y, gunAngleVel.y);
  gunAngles.z = smoothAngle(gunAngles.z, target.z, gunAngleVel.z);
  gameObject().transform().SetLocalEulerAngles(gunAngles);
}

void WeaponBehavior::Flashlight() {
  if (!useLight) return;
  if (spot) {
    engine::Transform& light = spot->gameObject().transform();
    fps::ThirdPersonBody* body = PlayerCharacterComponent.Get();
    if (!ThirdPerson() || Zoomed()) {
      if (mainCamTransform) light.SetPosition(CamPosition());
      if (lightBaseObj) {
        math::Quat facing = lightBaseObj->transform().rotation();
        if (flipLightFacing) facing = facing * glm::angleAxis(180.0f * math::kDegToRad, math::kUp);
        light.SetRotation(facing);
      }
    } else if (body) {
      const engine::Transform& b = body->gameObject().transform();
      light.SetPosition(b.position() - b.forward() * 1.2f + b.up() * 0.5f + b.right() * 0.5f);
      light.SetRotation(b.rotation());
    }
  }
  fps::InputState* input = InputComponent.Get();
  if (input && (input->flashlightPress || (useZoomSwitch && input->zoomPress))) {
    PlayOther(noammoSnd);
    SetLight(!lightOn);
  }
}

}  // namespace game

// WeaponBehavior: the presentation steps of the per-frame tick — the model in third-person view, shading,
// the shot origin, audio pitch, the muzzle renderer, the flash and light fades, aim-angle smoothing and
// the flashlight. WeaponControl.cpp calls them in the tick's order.
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CameraRig.h"
#include "platform/fps/InputState.h"
#include "platform/fps/ThirdPersonBody.h"
#include "platform/fps/WeaponInventory.h"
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
  if (!modelConfig.weaponMesh) return;
  if (ThirdPerson()) {
    if (!modelState.thirdpersonState) {
      modelConfig.weaponMesh->transform().localScale = {0.001f, 0.001f, 0.001f};
      modelState.thirdpersonState = true;
    }
  } else if (modelState.thirdpersonState) {
    modelConfig.weaponMesh->transform().localScale = modelState.initialWeaponMeshScale;
    modelState.thirdpersonState = false;
  }
}

// The model darkens when the sun is hidden from a point just below the eye. The line cast runs at most
// once per updateInterval; the tint eases every frame.
void WeaponBehavior::Shading(float now) {
  const float factor = engine().time().smoothDeltaTime * 5;
  if (shadingConfig.shadeWeapon) {
    if (shadingState.sunLightObj && now > shadingState.lastUpdate + shadingConfig.updateInterval) {
      if (links.mainCamTransform) shadingState.litPos = CamPosition() + CamUp() * -0.25f;
      if (!shadingConfig.manualShadingMode)
        shadingState.shaded =
            physics::Physics(engine())
                .Linecast(shadingState.litPos, shadingState.sunLightObj->transform().position(),
                          static_cast<physics::LayerMask>(aimConfig.bulletMask))
                .has_value();
      shadingState.lastUpdate = now;
    }
    if (shadingState.shaded) {
      if (shadingState.smoothedColor.r > shadingState.shadeColor.r) {
        shadingState.smoothedColor = Blend(shadingState.smoothedColor, shadingState.shadeColor, factor);
        ApplyShade();
      }
    } else {
      shadingState.smoothedColor = Blend(shadingState.smoothedColor, math::Color{1, 1, 1, 1}, factor);
      ApplyShade();
    }
  } else {
    shadingState.smoothedColor = Blend(shadingState.smoothedColor, math::Color{1, 1, 1, 1}, factor);
    ApplyShade();
    shadingState.shaded = false;
  }
}

void WeaponBehavior::ApplyShade() {
  for (const WeaponMaterial& slot : shadingState.materialList)
    if (render::Material* m = slot.Get())
      m->SetColor(render::Material::kMainColor, shadingState.smoothedColor);
}

// Without either node the origin keeps its last value.
void WeaponBehavior::UpdateShotOrigin() {
  if (geometryConfig.shotOrigin) {
    geometryState.origin = geometryConfig.shotOrigin->transform().position();
  } else if (muzzleConfig.muzzleFlash) {
    const engine::Transform& flash = muzzleConfig.muzzleFlash->transform();
    geometryState.origin = flash.position() - flash.forward() * geometryConfig.shotOriginDist;
  }
}

// Weapon sounds follow the time scale: silent at 0, lower in slow motion.
void WeaponBehavior::UpdatePitch() {
  const float scale = engine().time().timeScale;
  if (links.otherfx) links.otherfx->pitch = scale;
  if (links.firefx) {
    links.firefx->pitch = scheduleState.firePitch * scale;
    if (links.autoFireAsource1) links.autoFireAsource1->pitch = links.firefx->pitch;
    if (links.autoFireAsource2) links.autoFireAsource2->pitch = links.firefx->pitch;
  }
}

void WeaponBehavior::ChooseMuzzleRenderer() {
  if (ThirdPerson()) {
    muzzleState.muzzleRendererComponent = muzzleConfig.TPmuzzleRenderer;
    if (links.FPmuzzleRenderer) links.FPmuzzleRenderer->SetEnabled(false);
  } else {
    muzzleState.muzzleRendererComponent = links.FPmuzzleRenderer;
  }
}

// From its start alpha (0.4 to 0.5) the flash is gone in about 0.07 s (6.5 per second), 0.13 s (3.5)
// or 0.23 s (2).
void WeaponBehavior::FadeMuzzleFlash(float dt) {
  render::Renderer* flash = muzzleState.muzzleRendererComponent.Get();
  if (!muzzleConfig.muzzleFlash || !flash || !flash->enabled()) return;
  if (muzzleState.muzzleFlashColor.a > 0) {
    muzzleState.muzzleFlashColor.a =
        std::max(muzzleState.muzzleFlashColor.a - muzzleState.muzzleFlashReduction * dt, 0.0f);
    if (render::Material* m = flash->material()) m->SetColor(kTintColor, muzzleState.muzzleFlashColor);
  } else {
    flash->SetEnabled(false);
  }
}

// The shot sets the light to 8; it holds for muzzleLightDelay, then dims at muzzleLightReduction per
// second. Third-person view forces it off every frame.
void WeaponBehavior::FadeMuzzleLight(float now, float dt) {
  if (!muzzleConfig.muzzleLightObj) return;
  render::Light* light = links.muzzleLightComponent.Get();
  if (!light) return;
  if (ThirdPerson()) {
    light->SetEnabled(false);
    light->intensity = 0;
    return;
  }
  if (!light->enabled()) return;
  if (light->intensity > 0) {
    if (now - shotState.shootStartTime > muzzleConfig.muzzleLightDelay)
      light->intensity -= muzzleConfig.muzzleLightReduction * dt;
  }
  if (light->intensity <= 0) light->SetEnabled(false);
}

// Critically damped along the shorter arc, toward the target plus the pivot's animated yaw.
void WeaponBehavior::SmoothAimAngles() {
  const float step = engine().time().smoothDeltaTime;
  if (modeConfig.unarmed || !(step > 0)) return;
  math::Vec3 target{aimConfig.gunAnglesTarget.x, aimConfig.gunAnglesTarget.y + PivotAnimOffsetTarget().y,
                    aimConfig.gunAnglesTarget.z};
  auto smoothAngle = [step](float current, float goal, float& velocity) {
    float to = current + math::DeltaAngle(current, goal);
    return math::SmoothDamp(current, to, velocity, kAimSmoothTime, step);
  };
  aimState.gunAngles.x = smoothAngle(aimState.gunAngles.x, target.x, aimState.gunAngleVel.x);
  aimState.gunAngles.y = smoothAngle(aimState.gunAngles.y, target.y, aimState.gunAngleVel.y);
  aimState.gunAngles.z = smoothAngle(aimState.gunAngles.z, target.z, aimState.gunAngleVel.z);
  gameObject().transform().SetLocalEulerAngles(aimState.gunAngles);
}

void WeaponBehavior::Flashlight() {
  if (!lightConfig.useLight) return;
  if (lightConfig.spot) {
    engine::Transform& light = lightConfig.spot->gameObject().transform();
    fps::ThirdPersonBody* body = links.PlayerCharacterComponent.Get();
    if (!ThirdPerson() || Zoomed()) {
      if (links.mainCamTransform) light.SetPosition(CamPosition());
      if (lightConfig.lightBaseObj) {
        math::Quat facing = lightConfig.lightBaseObj->transform().rotation();
        if (lightConfig.flipLightFacing)
          facing = facing * glm::angleAxis(180.0f * math::kDegToRad, math::kUp);
        light.SetRotation(facing);
      }
    } else if (body) {
      const engine::Transform& b = body->gameObject().transform();
      light.SetPosition(b.position() - b.forward() * 1.2f + b.up() * 0.5f + b.right() * 0.5f);
      light.SetRotation(b.rotation());
    }
  }
  fps::InputState* input = links.InputComponent.Get();
  if (input && (input->flashlightPress || (lightConfig.useZoomSwitch && input->zoomPress))) {
    PlayOther(audioConfig.noammoSnd);
    SetLight(!lightState.lightOn);
  }
}

// Before the first tick: what shading tints and with what.
void WeaponBehavior::SetUpShading() {
  // The tint and the sun from the inventory
  if (links.PlayerWeaponsComponent) {
    shadingState.shadeColor = links.PlayerWeaponsComponent->shadeColor;
    shadingState.sunLightObj = links.PlayerWeaponsComponent->sunLightObj;
  }
  // The model's renderers and the materials that shading tints
  shadingState.meshRenderers.clear();
  shadingState.materialList.clear();
  if (modelConfig.weaponMesh)
    for (render::Renderer* r : modelConfig.weaponMesh->GetComponentsInChildren<render::Renderer>(true)) {
      shadingState.meshRenderers.emplace_back(r);
      if (r == shadingConfig.ignoreMeshShading.Get()) continue;
      for (std::size_t i = 0; i < r->materials.size(); ++i)
        shadingState.materialList.push_back(WeaponMaterial{r, static_cast<int>(i)});
    }
}

void WeaponBehavior::SetLight(bool on) {
  if (lightConfig.lightConeMesh) lightConfig.lightConeMesh->SetEnabled(on);
  if (lightConfig.spot) lightConfig.spot->SetEnabled(on);
  if (lightConfig.point) lightConfig.point->SetEnabled(on);
  lightState.lightOn = on;
}

}  // namespace game

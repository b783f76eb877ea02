#include "platform/fps/DecalFader.h"

#include "platform/engine/Engine.h"
#include "platform/fps/PooledSpawner.h"
#include "platform/render/Renderer.h"

namespace fps {

namespace {

constexpr const char* kTint = "_TintColor";

// The property the fade writes: the tint when the material has one, else the main colour.
const char* FadedProperty(const render::Material& m) {
  return m.HasProperty(kTint) ? kTint : render::Material::kMainColor;
}

}  // namespace

LONGSHOT_REGISTER(DecalFader);

void DecalFader::Describe(engine::TypeBuilder<DecalFader>& b) {
  b.Field("lifetime", &DecalFader::lifetime)
      .Field("fadeTime", &DecalFader::fadeTime)
      .Field("renderer", &DecalFader::renderer)
      .Field("spawner", &DecalFader::spawner)
      .Field("alpha", &DecalFader::alpha)
      .Field("fading", &DecalFader::fading);
  b.Op("ReturnToPool", &DecalFader::ReturnToPool);
}

void DecalFader::OnCreate() {
  if (!renderer) renderer.Reset(gameObject().GetComponent<render::Renderer>());
  baseAlpha_.clear();
  if (const render::Renderer* r = renderer.Get())
    for (const render::Material& m : r->materials)
      baseAlpha_.push_back(m.GetColor(FadedProperty(m)).value_or(math::Color{}).a);
}

void DecalFader::ApplyAlpha(float fraction) {
  alpha = fraction;
  render::Renderer* r = renderer.Get();
  if (!r) return;
  for (std::size_t i = 0; i < r->materials.size() && i < baseAlpha_.size(); ++i) {
    render::Material& m = r->materials[i];
    const char* property = FadedProperty(m);
    if (auto c = m.GetColor(property)) {
      c->a = baseAlpha_[i] * fraction;
      m.SetColor(property, *c);
    }
  }
}

void DecalFader::OnActivate() {
  fading = false;
  ApplyAlpha(1);
  shownSince_ = engine().time().time;
  shownFrame_ = engine().time().frameCount;
  fadeLeft_ = fadeTime;
  if (!(lifetime > 0)) {
    fading = true;
    if (!(fadeTime > 0)) Finish();
  }
}

void DecalFader::Tick() {
  const engine::Time& time = engine().time();
  if (time.frameCount == shownFrame_) return;  // the life's first frame is the one after the spawn
  if (!fading) {
    // Shown for `lifetime`: the fade starts in the first later frame that reaches its end (a frame's
    // clock, less a microsecond for rounding), and lowers the alpha from the frame after.
    if (time.time + 1e-6 < shownSince_ + lifetime) return;
    fading = true;
    if (!(fadeTime > 0)) Finish();
    return;
  }
  fadeLeft_ -= time.deltaTime;
  ApplyAlpha(std::max(fadeLeft_, 0.0f) / fadeTime);
  if (fadeLeft_ <= 0) Finish();
}

void DecalFader::Finish() {
  ApplyAlpha(0);
  fading = false;
  ReturnToPool();
}

void DecalFader::ReturnToPool() {
  if (PooledSpawner* pool = spawner.Get())
    pool->Despawn(gameObject());
  else
    gameObject().SetActive(false);
}

}  // namespace fps

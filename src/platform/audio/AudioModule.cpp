/*
 * Suggests clip names close to a given one, picks the place the scene is heard from, and keeps
 * playing sources in step with it. Early in a frame OnInput moves the clock and updates the mixer;
 * later OnLateFrame fetches the listener's pose at most once and passes it to each tracked source.
 * Both lists hold plain pointers they do not own, so an object must leave them before it is
 * destroyed.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace audio {

namespace {

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Levenshtein distance with case ignored, kept in a single row: after pass i, row[j] is the cost
// of turning the first i letters of `a` into the first j of `b`. "shto" against "Shot" gives 2,
// one substitution for each swapped letter.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j)
    row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before the overwrite below, because the next column needs it as its diagonal.
      const std::size_t above = row[j];
      const std::size_t substitution = diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, substitution});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  if (part.empty() || part.size() > text.size()) return false;
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
    bool same = true;
    for (std::size_t k = 0; k < part.size() && same; ++k)
      same = Lower(text[at + k]) == Lower(part[k]);
    if (same) return true;
  }
  return false;
}

}  // namespace

const ClipLibrary& AudioModule::SharedLibrary() {
  // Immutable once built; the function-local static makes the first build thread-safe.
  static const ClipLibrary library;
  return library;
}

AudioModule::AudioModule(engine::Engine& engine) : engine_(engine), library_(SharedLibrary()) {
  tracked_.reserve(64);
  listeners_.reserve(4);
}

AudioModule::~AudioModule() {
  // The engine destroys every object (and so every source and listener) before its modules.
  mixer_.StopAll();
}

std::vector<std::string_view> AudioModule::CloseClipNames(std::string_view name) const {
  // A name that holds the query (or is held by it) ranks first: "sniper" means "shot_sniper". Otherwise a
  // few edits, scaled with the length of the name.
  std::vector<std::pair<std::size_t, std::string_view>> ranked;
  // A 4-letter name may differ by 2 edits, a 12-letter one by 12 / 3 = 4.
  const std::size_t allowed = std::max<std::size_t>(2, name.size() / 3);
  for (std::string_view candidate : library_.Names()) {
    const std::size_t distance = EditDistance(name, candidate);
    const bool within =
        name.size() >= 3 && (ContainsIgnoringCase(candidate, name) || ContainsIgnoringCase(name, candidate));
    if (within) {
      ranked.emplace_back(0, candidate);
    } else if (distance <= allowed) {
      ranked.emplace_back(distance, candidate);
    }
  }
  // Stable, so equally close names stay in the library's order.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < ranked.size() && i < 3; ++i)
    out.push_back(ranked[i].second);
  return out;
}

std::optional<ListenerPose> AudioModule::Listener() {
  for (AudioListener* listener : listeners_) {
    if (!listener->IsActiveAndEnabled()) continue;
    const engine::Transform& t = listener->transform();
    return ListenerPose{.position = t.position(), .rotation = t.rotation()};
  }
  engine::GameObject* camera = mainCamera_.Get();
  // The cached camera serves only while it is still active and tagged; otherwise the tag search
  // runs again, on each such call for as long as it finds nothing.
  if (camera == nullptr || !camera->activeInHierarchy() || !camera->CompareTag("MainCamera")) {
    camera = engine_.FindWithTag("MainCamera");
    mainCamera_.Reset(camera);
  }
  if (camera != nullptr) {
    const engine::Transform& t = camera->transform();
    return ListenerPose{.position = t.position(), .rotation = t.rotation()};
  }
  if (!reportedNoListener_) {
    reportedNoListener_ = true;
    engine::Log::Warning(
        "audio: no active AudioListener and no active object tagged \"MainCamera\"; 3D sounds play "
        "without distance or direction (add an AudioListener to the camera)");
  }
  return std::nullopt;
}

void AudioModule::OnInput() {
  AudioClock& clock = mixer_.Clock();
  clock.Advance(engine_.time().unscaledDeltaTime);
  mixer_.Update(clock.Now());
}

void AudioModule::OnLateFrame() {
  if (tracked_.empty()) return;
  // With only 2D sources the listener is not looked up, so a scene without one logs no warning for
  // them.
  const bool anySpatial = std::any_of(tracked_.begin(), tracked_.end(),
                                      [](const AudioSource* s) { return s->spatialBlend > 0.0f; });
  const std::optional<ListenerPose> listener = anySpatial ? Listener() : std::nullopt;
  // Sync() runs no game code, so the list cannot change under the walk except by the drops made here.
  for (std::size_t i = 0; i < tracked_.size();) {
    if (tracked_[i]->Sync(listener)) {
      ++i;
    } else {
      // The last source moves into the gap and `i` stays, so that source is synced next instead of
      // being skipped.
      tracked_[i] = tracked_.back();
      tracked_.pop_back();
    }
  }
}

// Does not look for an earlier entry: a source must not be added twice, since Forget takes out one
// entry and the other pointer would stay.
void AudioModule::Track(AudioSource& source) {
  tracked_.push_back(&source);
}

void AudioModule::Forget(AudioSource& source) {
  auto it = std::find(tracked_.begin(), tracked_.end(), &source);
  if (it == tracked_.end()) return;
  *it = tracked_.back();
  tracked_.pop_back();
}

void AudioModule::AddListener(AudioListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) != listeners_.end()) return;
  listeners_.push_back(&listener);
  if (listeners_.size() == 2) {
    engine::Log::Warning("audio: two AudioListeners are active (" + listeners_[0]->gameObject().Path() +
                         " and " + listeners_[1]->gameObject().Path() + "); the scene is heard from " +
                         listeners_[0]->gameObject().Path() + " (keep one listener active)");
  }
}

void AudioModule::RemoveListener(AudioListener& listener) {
  // Erasing in place keeps the activation order that Listener() walks; filling the gap from the
  // back, as Forget does, could change who hears the scene.
  std::erase(listeners_, &listener);
}

}  // namespace audio

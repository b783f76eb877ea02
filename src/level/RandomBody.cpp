/*
 * Picks one material per activation and puts it in the first slot of each renderer present,
 * leaving any further slots as they were.
 */
#include "level/RandomBody.h"

#include "platform/engine/Engine.h"

namespace game {

void RandomBody::OnActivate() {
  if (mats.empty()) return;
  value = engine().random().Range(0, static_cast<int>(mats.size()));
  const render::Material& chosen = mats[static_cast<std::size_t>(value)];
  for (const auto& mesh : meshes) {
    if (!mesh) continue;
    // An empty list has no front() to overwrite, so the material is appended instead.
    if (mesh->materials.empty())
      mesh->materials.push_back(chosen);
    else
      mesh->materials.front() = chosen;
  }
}

LONGSHOT_REGISTER(RandomBody);

}  // namespace game

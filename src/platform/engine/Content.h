#pragma once
// Content files: scenes (assets/scenes/NAME.json), templates (assets/templates/NAME.json) and data assets
// (assets/data/NAME.json), read through the component registry.
//
// Scene file:    {"objects": [OBJECT, ...]}
// Template file: OBJECT (the template's root)
// Data file:     {"type": "GameData", FIELD: VALUE, ...}
// OBJECT:        {"name": "Canvas", "tag": "Untagged", "layer": 0, "active": true,
//                 "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//                 "components": [{"type": "Text", "enabled": true, FIELD: VALUE, ...}],
//                 "children": [OBJECT, ...]}
//             or {"template": "Enemy", and optionally "name", "tag", "layer", "active", "position",
//                 "rotation", "scale" overriding the template root's}
//
// References inside a file are paths from that file's roots ("Canvas/Levels#LevelSelect"); in a template the
// first segment is the template root's own name. Loading is two-phase: every object and component is built
// and every field read, then every reference is resolved; only when all of it succeeded are the objects
// handed to the engine and activated. A fault stops the load with
//   FILE: JSON-POINTER: what is wrong (and the fix)
// and nothing of that file runs.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Registry.h"

namespace engine {

class Engine;

struct Template {
  std::string name;
  std::string file;  // for messages
  Json root;
};

class Content {
 public:
  explicit Content(Engine& engine);

  // Where scenes/, templates/ and data/ are read from. Empty: only what was added in memory.
  void SetAssetsDir(std::filesystem::path dir);
  const std::filesystem::path& assetsDir() const { return assetsDir_; }

  // In-memory content (tests, tools); it takes precedence over files of the same name.
  void AddScene(const std::string& name, Json scene);
  void AddSceneBuilder(const std::string& name, std::function<void(Engine&)> build);
  // Scene `name` is read from `file`, not from the assets folder (a test's own level), when it loads.
  void AddSceneFile(const std::string& name, std::filesystem::path file);
  void AddTemplate(const std::string& name, Json root);
  void AddData(const std::string& name, Json data);

  bool HasScene(const std::string& name) const;
  // Builds scene `name` into the engine's roots and activates it as one batch. Throws std::runtime_error
  // naming the file and fault; nothing of the scene is left behind then.
  void BuildScene(const std::string& name);
  // The template `name`, read and parsed once; nullptr when there is none (hint says what exists).
  const Template* FindTemplate(std::string_view name, std::string* hint = nullptr);
  // The data asset `name` of type `type`, loaded once per engine; throws ContentError for a broken file.
  void* FindData(std::string_view name, const TypeInfo& type, std::string* hint = nullptr);

  // Where each component of a scene file is written in it: its JSON pointer ("/objects/4/components/0").
  // Components that a template brings are written in the template's file and have no entry.
  using ComponentPointers = std::unordered_map<const Component*, std::string>;
  // Builds and resolves a scene file's roots, detached and never activated (no hook runs); throws
  // std::runtime_error naming `file`. `pointers`, when given, receives where each component was written.
  std::vector<std::unique_ptr<GameObject>> BuildSceneRoots(const Json& scene, const std::string& file,
                                                           ComponentPointers* pointers = nullptr);
  // Builds a template's tree, detached and not yet active; throws std::runtime_error on faults.
  std::unique_ptr<GameObject> BuildTemplate(const Template& t);

  // Checks that every scene, template and data file under the assets folder loads; one line per fault.
  // `sceneCheck`, when given, also sees each scene that loaded (its file, its built, never activated roots
  // and where their components are written) and adds the faults of the game's own rules.
  using SceneCheck =
      std::function<void(const std::filesystem::path& file, const std::vector<GameObject*>& roots,
                         const ComponentPointers& pointers, std::vector<std::string>& faults)>;
  std::vector<std::string> ValidateAll(const SceneCheck& sceneCheck = {});

 private:
  struct DataEntry {
    std::shared_ptr<void> object;
    const TypeInfo* type;
  };
  std::unique_ptr<GameObject> BuildObject(const Json& j, const ReadContext& ctx, Resolver& resolver);
  // Why `name` cannot name a file of the assets folder, or nothing when it can.
  static std::optional<std::string> UnfitAssetName(std::string_view name);
  std::optional<std::filesystem::path> AssetFile(const char* folder, std::string_view name,
                                                 std::string* hint) const;
  Json ReadJsonFile(const std::filesystem::path& path) const;

  Engine& engine_;
  std::filesystem::path assetsDir_;
  std::map<std::string, Json, std::less<>> scenes_;
  std::map<std::string, std::function<void(Engine&)>, std::less<>> sceneBuilders_;
  std::map<std::string, std::filesystem::path, std::less<>> sceneFiles_;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  std::map<std::string, Json, std::less<>> dataJson_;
  std::map<std::string, DataEntry, std::less<>> data_;
  int templateDepth_ = 0;
  ComponentPointers* pointers_ = nullptr;  // set while BuildSceneRoots records them
};

// Resolves target strings against the live scene: "path", "path#Type", "#Type" (first active component of
// that type). Used by the scenario player and by arguments given at run time.
class LiveResolver : public Resolver {
 public:
  explicit LiveResolver(Engine& engine) : engine_(engine) {}
  GameObject* FindObject(std::string_view path, std::string* hint) override;
  const Template* FindTemplate(std::string_view name, std::string* hint) override;
  void* FindData(std::string_view name, const TypeInfo& type, std::string* hint) override;
  void Defer(std::function<void()> work) override { work(); }

 private:
  Engine& engine_;
};

}  // namespace engine

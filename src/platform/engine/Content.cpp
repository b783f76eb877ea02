/*
 * Finds scenes, templates and data assets by name, among registered ones first and then in the
 * assets folder, and builds them from JSON. Objects and fields are made first, while references
 * queue in a resolver that runs them once the whole tree exists. Nested builds share the template
 * depth and the optional pointer map held by Content. A content fault becomes a runtime_error
 * naming the file, and the engine receives a tree only after it is complete. Templates and data
 * stay cached by name, so their pointers can be handed out.
 */
#include "platform/engine/Content.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

// Stops a template that includes itself from recursing without end. The count is of "template"
// keys being built inside one another: the sixteenth finds a depth of 15 and passes, the
// seventeenth finds 16 and fails.
constexpr int kMaxTemplateNesting = 16;

// Resolves paths among the roots of the file being loaded; references wait until the whole file is built.
class FileResolver : public Resolver {
 public:
  explicit FileResolver(Content& content) : content_(content) {}

  // Not owned: the builder adds each root once it is complete and must keep the trees alive until
  // Resolve() is done.
  std::vector<GameObject*> roots;

  // Picks a root by the first segment, then goes down one child per segment. "/Enemy[1]/Gun" drops
  // the leading slash, takes the second root called Enemy, since counting starts at 0, and looks
  // for Gun under it. On failure the hint lists the names available at the level where the search
  // stopped.
  GameObject* FindObject(std::string_view path, std::string* hint) override {
    while (!path.empty() && path.front() == '/')
      path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // The roots follow the same "Name[n]" rule as the children below them.
    GameObject* at = nullptr;
    auto [name, index] = SplitPathSegment(first);
    // Advances only for roots whose name matches, so the index counts namesakes and not all roots.
    int seen = 0;
    for (GameObject* r : roots)
      if (r->name() == name && seen++ == index) {
        at = r;
        break;
      }
    // No root fits the indexed reading, so the segment is tried as a literal name: a root really
    // called "Crate[2]" is still found.
    if (!at && name != first)
      for (GameObject* r : roots)
        if (r->name() == first) {
          at = r;
          break;
        }
    if (!at) {
      if (hint) *hint = " (roots of this file: " + Names(roots) + ")";
      return nullptr;
    }
    // Without the npos test a path of one segment would be walked twice: npos + 1 wraps to 0, and
    // substr(0) is the whole path again.
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    while (!rest.empty()) {
      auto s = rest.find('/');
      std::string_view segment = rest.substr(0, s);
      rest = s == std::string_view::npos ? std::string_view() : rest.substr(s + 1);
      GameObject* next = at->Find(segment);
      if (!next) {
        if (hint) {
          std::vector<GameObject*> kids;
          for (std::size_t i = 0; i < at->childCount(); ++i)
            kids.push_back(at->child(i));
          *hint = " (objects under '" + at->name() + "': " + Names(kids) + ")";
        }
        return nullptr;
      }
      at = next;
    }
    return at;
  }
  const Template* FindTemplate(std::string_view name, std::string* hint) override {
    return content_.FindTemplate(name, hint);
  }
  void* FindData(std::string_view name, const TypeInfo& type, std::string* hint) override {
    return content_.FindData(name, type, hint);
  }
  void Defer(std::function<void()> work) override { deferred_.push_back(std::move(work)); }

  // Runs the deferred resolutions, including any that they add.
  void Resolve() {
    // Work may call Defer() and make the vector reallocate. That is why the loop uses an index,
    // reads the size anew each round, and moves the function out before running it.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
      auto work = std::move(deferred_[i]);
      work();
    }
    deferred_.clear();
  }

  static std::string Names(const std::vector<GameObject*>& list) {
    std::string s;
    for (GameObject* o : list)
      s += (s.empty() ? "" : ", ") + o->name();
    return s.empty() ? std::string("none") : s;
  }

 private:
  Content& content_;
  std::vector<std::function<void()>> deferred_;
};

// Data assets live outside scenes: they may name templates and other data assets, never scene objects.
class DataResolver : public FileResolver {
 public:
  using FileResolver::FileResolver;
  GameObject* FindObject(std::string_view, std::string* hint) override {
    if (hint) *hint = " (a data asset cannot refer to scene objects)";
    return nullptr;
  }
};

// An empty pointer stands for the whole document and is shown as "/".
std::string Located(const std::string& file, const ContentError& e) {
  return file + ": " + (e.pointer().empty() ? std::string("/") : e.pointer()) + ": " + e.what();
}

// Used for hints only. With the error code a missing folder gives an empty iteration, and so
// "none", instead of an exception. Sorting is needed because directory order is unspecified.
std::string ListJsonNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  std::string s;
  for (auto& n : names)
    s += (s.empty() ? "" : ", ") + n;
  return s.empty() ? std::string("none") : s;
}

}  // namespace

Content::Content(Engine& engine) : engine_(engine) {}

void Content::SetAssetsDir(std::filesystem::path dir) {
  assetsDir_ = std::move(dir);
}

void Content::AddScene(const std::string& name, Json scene) {
  scenes_[name] = std::move(scene);
}
void Content::AddSceneBuilder(const std::string& name, std::function<void(Engine&)> build) {
  sceneBuilders_[name] = std::move(build);
}
void Content::AddSceneFile(const std::string& name, std::filesystem::path file) {
  sceneFiles_[name] = std::move(file);
}
// The label in `file` takes the place of a path in error messages. Registering a name again frees
// the earlier Template, so pointers that FindTemplate() gave out for it must no longer be used.
void Content::AddTemplate(const std::string& name, Json root) {
  auto t = std::make_unique<Template>();
  t->name = name;
  t->file = "template " + name;
  t->root = std::move(root);
  templates_[name] = std::move(t);
}
void Content::AddData(const std::string& name, Json data) {
  dataJson_[name] = std::move(data);
  // Drops the object built from the former JSON, so that the next FindData() builds from the new
  // one. Raw pointers to the old object must not be used after this.
  data_.erase(name);
}

// Returns the reason for a refusal, or nothing when the name fits. "../x", ".x" and "a/b" are
// refused, "a.b" passes. The character set is given with its length of 3 because a plain literal
// would end at its NUL and leave that byte unchecked.
std::optional<std::string> Content::UnfitAssetName(std::string_view name) {
  if (name.empty()) return "an empty name";
  if (name.size() > Registry::kMaxNameLength)
    return "a name of " + std::to_string(name.size()) + " bytes (at most " +
           std::to_string(Registry::kMaxNameLength) + ")";
  // A name is one file in its folder: no folder part, no way up, nothing hidden.
  if (name.front() == '.' || name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
    return "not a plain file name (no '/', '\\' or leading '.'; it must stay inside the assets folder)";
  return std::nullopt;
}

std::optional<std::filesystem::path> Content::AssetFile(const char* folder, std::string_view name,
                                                        std::string* hint) const {
  if (assetsDir_.empty()) {
    if (hint) *hint = " (no assets folder)";
    return std::nullopt;
  }
  // Comes before any path is formed, so a refused name never reaches the file system.
  if (auto why = UnfitAssetName(name)) {
    if (hint) *hint = " (" + *why + ")";
    return std::nullopt;
  }
  // The extension is appended as text, so a name with a dot keeps all of it: "level.1" becomes
  // "level.1.json".
  std::filesystem::path path = assetsDir_ / folder / (std::string(name) + ".json");
  std::error_code ec;
  // With the error code a path that cannot be examined counts as absent and does not throw.
  if (!std::filesystem::exists(path, ec)) {
    if (hint) *hint = std::string(" (") + folder + ": " + ListJsonNames(assetsDir_ / folder) + ")";
    return std::nullopt;
  }
  return path;
}

Json Content::ReadJsonFile(const std::filesystem::path& path) const {
  std::string error;
  // The qualification is needed: inside the class the plain name finds this member, which hides
  // the free function.
  std::optional<Json> j = engine::ReadJsonFile(path, &error);
  if (!j) throw std::runtime_error(error);
  return std::move(*j);
}

// Looks in the same places as BuildScene() but opens nothing, so true does not promise that the
// scene will build.
bool Content::HasScene(const std::string& name) const {
  if (scenes_.count(name) || sceneBuilders_.count(name) || sceneFiles_.count(name)) return true;
  if (assetsDir_.empty() || UnfitAssetName(name)) return false;
  std::error_code ec;
  return std::filesystem::exists(assetsDir_ / "scenes" / (name + ".json"), ec);
}

// When a name is registered in several ways, a builder wins over scene JSON, that over a
// registered file, and the assets folder comes last.
void Content::BuildScene(const std::string& name) {
  if (auto b = sceneBuilders_.find(name); b != sceneBuilders_.end()) {
    // A builder works on the engine directly, so there are no roots to adopt afterwards.
    b->second(engine_);
    return;
  }
  Json scene;
  std::string file;
  if (auto it = scenes_.find(name); it != scenes_.end()) {
    scene = it->second;
    file = "scene " + name;
  } else if (auto f = sceneFiles_.find(name); f != sceneFiles_.end()) {
    scene = ReadJsonFile(f->second);
    file = f->second.string();
  } else {
    // Only here does the name become part of a path; registered names are plain map keys and need
    // no such check.
    if (auto why = UnfitAssetName(name)) throw std::runtime_error("no scene '" + name + "': " + *why);
    std::filesystem::path path = assetsDir_ / "scenes" / (name + ".json");
    std::error_code ec;
    if (assetsDir_.empty() || !std::filesystem::exists(path, ec))
      throw std::runtime_error(
          "no scene file " + path.string() + " (scenes: " +
          (assetsDir_.empty() ? std::string("none") : ListJsonNames(assetsDir_ / "scenes")) + ")");
    scene = ReadJsonFile(path);
    file = path.string();
  }
  std::vector<std::unique_ptr<GameObject>> roots = BuildSceneRoots(scene, file);
  // Reached only when the whole scene was built and its references resolved: a fault throws
  // earlier, before the engine has seen any object of it.
  engine_.AdoptAll(std::move(roots));
}

std::vector<std::unique_ptr<GameObject>> Content::BuildSceneRoots(const Json& scene, const std::string& file,
                                                                  ComponentPointers* pointers) {
  FileResolver resolver(*this);
  ReadContext ctx{resolver, ""};
  std::vector<std::unique_ptr<GameObject>> roots;
  pointers_ = pointers;
  // BuildObject() reads the map through the member, and the map belongs to the caller. Clearing it
  // on every way out, exceptions included, keeps later builds from writing into a map that is
  // gone.
  struct Forget {
    ComponentPointers*& p;
    ~Forget() { p = nullptr; }
  } forget{pointers_};
  try {
    // The order of the tests matters: indexing a const JSON object by a key it lacks is undefined,
    // so contains() must come first.
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
      ctx.Fail("a scene file is {\"objects\": [...]}");
    for (auto it = scene.begin(); it != scene.end(); ++it)
      if (it.key() != "objects" && it.key() != "comment")
        ctx.Child(it.key()).Fail("unknown key '" + it.key() + "' (a scene has objects)");
    const Json& objects = scene["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
      roots.push_back(BuildObject(objects[i], ctx.Child("objects").Child(i), resolver));
      resolver.roots.push_back(roots.back().get());
    }
    // All roots exist only now, which lets the first object of a file refer to the last one.
    resolver.Resolve();
  } catch (const ContentError& e) {
    // A fault inside a template used by the scene arrives as a runtime_error that already names
    // the template's file, and passes through without this wrapping.
    throw std::runtime_error(Located(file, e));
  }
  return roots;
}

// Starts from a built template or a blank object, then applies the keys of `j` on top. Name, tag,
// layer, active state and transform replace what the template set, while components and children
// are added to the template's own. A template with two children, used with one more in "children",
// gives three.
std::unique_ptr<GameObject> Content::BuildObject(const Json& j, const ReadContext& ctx, Resolver& resolver) {
  if (!j.is_object()) ctx.Fail("expected an object {\"name\": ..., \"components\": [...]}");
  std::unique_ptr<GameObject> o;
  const bool fromTemplate = j.contains("template");
  if (fromTemplate) {
    if (!j["template"].is_string()) ctx.Child("template").Fail("expected a template name");
    std::string hint;
    const Template* t = FindTemplate(j["template"].get<std::string>(), &hint);
    if (!t) ctx.Child("template").Fail("no template '" + j["template"].get<std::string>() + "'" + hint);
    if (templateDepth_ >= kMaxTemplateNesting)
      ctx.Child("template")
          .Fail("templates nest deeper than " + std::to_string(kMaxTemplateNesting) +
                " levels (does a template include itself?)");
    // The depth belongs to Content and outlives this build, so it must go back down on a throw as
    // well; otherwise each failed build would leave less nesting for later ones.
    ++templateDepth_;
    try {
      // The template resolves its references with its own resolver before the keys below apply.
      // Paths inside it therefore start at the root name in the template, not at a name given
      // here.
      o = BuildTemplate(*t);
    } catch (...) {
      --templateDepth_;
      throw;
    }
    --templateDepth_;
  } else {
    o = std::make_unique<GameObject>(engine_, "GameObject");
  }
  static const char* kKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                "scale", "components", "children", "template", "comment"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
      ctx.Child(it.key()).Fail("unknown key '" + it.key() +
                               "' (an object has name, tag, layer, active, position, rotation, scale, "
                               "components, children, template)");
  }
  if (j.contains("name")) {
    std::string name;
    FieldTraits<std::string>::Read(j["name"], name, ctx.Child("name"));
    // A '/' would be taken as a separator by path lookups, so the object could not be found by its
    // name.
    if (name.empty() || name.find('/') != std::string::npos || name.find('#') != std::string::npos)
      ctx.Child("name").Fail("an object name must be non-empty and contain no '/' or '#'");
    o->SetName(name);
  }
  if (j.contains("tag")) {
    std::string tag;
    FieldTraits<std::string>::Read(j["tag"], tag, ctx.Child("tag"));
    o->SetTag(tag);
  }
  if (j.contains("layer")) {
    int layer = 0;
    FieldTraits<int>::Read(j["layer"], layer, ctx.Child("layer"));
    if (layer < 0 || layer > 31) ctx.Child("layer").Fail("a layer is 0..31, got " + std::to_string(layer));
    o->SetLayer(layer);
  }
  if (j.contains("active")) {
    bool active = true;
    FieldTraits<bool>::Read(j["active"], active, ctx.Child("active"));
    o->SetActive(active);
  }
  // Read straight into the transform: an absent key leaves the template's value or the default.
  // All three are relative to the parent.
  if (j.contains("position"))
    FieldTraits<math::Vec3>::Read(j["position"], o->transform().localPosition, ctx.Child("position"));
  if (j.contains("rotation"))
    FieldTraits<math::Quat>::Read(j["rotation"], o->transform().localRotation, ctx.Child("rotation"));
  if (j.contains("scale"))
    FieldTraits<math::Vec3>::Read(j["scale"], o->transform().localScale, ctx.Child("scale"));

  if (j.contains("components")) {
    const Json& list = j["components"];
    ReadContext lc = ctx.Child("components");
    if (!list.is_array()) lc.Fail("expected an array of components");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& cj = list[i];
      ReadContext cc = lc.Child(i);
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        cc.Fail("a component is {\"type\": \"TypeName\", fields...}");
      std::string typeName = cj["type"].get<std::string>();
      // Checked first, so an overlong name gets neither to the lookup and the search for
      // suggestions nor into the message.
      if (typeName.size() > Registry::kMaxNameLength)
        cc.Child("type").Fail("a component type name is at most " + std::to_string(Registry::kMaxNameLength) +
                              " bytes, got one of " + std::to_string(typeName.size()));
      const TypeInfo* type = Registry::Global().Find(typeName);
      // The registry holds data types too, so a name that is found may still not be a component.
      if (!type || type->category != TypeInfo::Category::kComponent) {
        std::string suggestion = Registry::Global().Suggest(typeName);
        cc.Child("type").Fail("no component type '" + typeName + "'" +
                              (suggestion.empty() ? std::string() : " (did you mean '" + suggestion + "'?)"));
      }
      std::unique_ptr<Component> c = type->createComponent();
      if (cj.contains("enabled")) {
        bool enabled = true;
        FieldTraits<bool>::Read(cj["enabled"], enabled, cc.Child("enabled"));
        // Must precede Attach(): without an object SetEnabled() only stores the flag and does not
        // notify the engine.
        c->SetEnabled(enabled);
      }
      // The listed keys were handled above and are not fields of the type.
      type->ReadFields(type->self(c.get()), cj, cc, {"type", "enabled"});
      // Only components written in the scene file itself are recorded; those made while a template
      // is being built have pointers into another file. This must stay ahead of the move below,
      // which empties `c`.
      if (pointers_ && templateDepth_ == 0) (*pointers_)[c.get()] = cc.pointer;
      o->Attach(std::move(c), type->type);
    }
  }
  if (j.contains("children")) {
    const Json& list = j["children"];
    ReadContext lc = ctx.Child("children");
    if (!list.is_array()) lc.Fail("expected an array of objects");
    for (std::size_t i = 0; i < list.size(); ++i) {
      // Sharing the resolver puts the references of the whole tree in one queue, run after the
      // last child is built.
      auto child = BuildObject(list[i], lc.Child(i), resolver);
      GameObject* raw = child.get();
      o->children_.push_back(std::move(child));
      // `raw` is still valid: the move passed on ownership, not the object.
      raw->parent_ = o.get();
    }
  }
  return o;
}

const Template* Content::FindTemplate(std::string_view name, std::string* hint) {
  if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
  auto found = AssetFile("templates", name, hint);
  if (!found) return nullptr;
  const std::filesystem::path& path = *found;
  auto t = std::make_unique<Template>();
  t->name = std::string(name);
  t->file = path.string();
  // Throws on an unreadable file before anything is cached, so a later call reads the file again.
  t->root = ReadJsonFile(path);
  const Template* raw = t.get();
  templates_[std::string(name)] = std::move(t);
  return raw;
}

// Makes a new tree from the stored JSON on each call. The root is the only one its resolver knows,
// so paths in a template cannot reach the scene around it.
std::unique_ptr<GameObject> Content::BuildTemplate(const Template& t) {
  FileResolver resolver(*this);
  ReadContext ctx{resolver, ""};
  try {
    auto root = BuildObject(t.root, ctx, resolver);
    resolver.roots.push_back(root.get());
    // Has to run before returning, while the resolver is still alive.
    resolver.Resolve();
    return root;
  } catch (const ContentError& e) {
    throw std::runtime_error(Located(t.file, e));
  }
}

// Everyone who asks for a name shares one object, owned by the cache. An asset that is absent
// gives null and a hint, whereas one that exists but is faulty or of another type throws.
void* Content::FindData(std::string_view name, const TypeInfo& type, std::string* hint) {
  if (auto it = data_.find(name); it != data_.end()) {
    // Compares addresses, so callers must pass the registered TypeInfo and not a copy.
    if (it->second.type != &type)
      throw ContentError("", "data asset '" + std::string(name) + "' is a " + it->second.type->name +
                                 ", not a " + type.name);
    return it->second.object.get();
  }
  Json j;
  std::string file;
  if (auto it = dataJson_.find(name); it != dataJson_.end()) {
    j = it->second;
    file = "data " + std::string(name);
  } else {
    auto path = AssetFile("data", name, hint);
    if (!path) return nullptr;
    j = ReadJsonFile(*path);
    file = path->string();
  }
  DataResolver resolver(*this);
  ReadContext ctx{resolver, ""};
  std::shared_ptr<void> object;
  try {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      ctx.Fail("a data asset is {\"type\": \"TypeName\", fields...}");
    if (j["type"].get<std::string>() != type.name)
      ctx.Child("type").Fail("this asset is a '" + j["type"].get<std::string>() + "' but a " + type.name +
                             " is expected here");
    object = type.createData();
    type.ReadFields(object.get(), j, ctx, {"type"});
    resolver.Resolve();
  } catch (const ContentError& e) {
    throw std::runtime_error(Located(file, e));
  }
  void* raw = object.get();
  data_[std::string(name)] = DataEntry{std::move(object), &type};
  return raw;
}

// Collects faults and goes on: each file has its own try block, so one bad file does not hide the
// next, though a fault that throws ends the work on its own file. An empty result means that no
// fault was found.
std::vector<std::string> Content::ValidateAll(const SceneCheck& sceneCheck) {
  std::vector<std::string> faults;
  if (assetsDir_.empty()) return {"no assets folder given"};
  std::error_code ec;
  if (!std::filesystem::is_directory(assetsDir_, ec)) return {assetsDir_.string() + ": not a folder"};
  // A missing subfolder gives an empty list; sorting keeps the report in the same order on every
  // run.
  auto files = [&](const char* sub) {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(assetsDir_ / sub, ec))
      if (e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  };
  // Without this a wrong folder would give an empty list of faults and look like a success.
  if (files("data").empty() && files("templates").empty() && files("scenes").empty())
    return {assetsDir_.string() +
            ": holds no JSON file in scenes/, templates/ or data/ (is this the assets folder?)"};
  for (auto& path : files("data")) {
    try {
      Json j = ReadJsonFile(path);
      // FindData() must be told the type to expect, so it is taken from the file itself.
      const TypeInfo* type = j.is_object() && j.contains("type") && j["type"].is_string()
                                 ? Registry::Global().Find(j["type"].get<std::string>())
                                 : nullptr;
      if (!type || type->category == TypeInfo::Category::kComponent) {
        faults.push_back(path.string() + ": /type: expected the name of a registered data type");
        continue;
      }
      FindData(path.stem().string(), *type);
    } catch (const std::exception& e) {
      faults.push_back(e.what());
    }
  }
  for (auto& path : files("templates")) {
    try {
      const Template* t = FindTemplate(path.stem().string());
      // Parsing shows only JSON faults. Building also tries types, fields and references, and the
      // tree is dropped at once.
      if (t) BuildTemplate(*t);
    } catch (const std::exception& e) {
      faults.push_back(e.what());
    }
  }
  for (auto& path : files("scenes")) {
    try {
      // Built, checked and dropped: no hook runs.
      ComponentPointers pointers;
      // The map's keys are addresses of components in `roots`, so it has meaning only within this
      // pass of the loop.
      auto roots = BuildSceneRoots(ReadJsonFile(path), path.string(), &pointers);
      if (sceneCheck) {
        std::vector<GameObject*> raw;
        for (auto& r : roots)
          raw.push_back(r.get());
        sceneCheck(path, raw, pointers, faults);
      }
    } catch (const std::exception& e) {
      faults.push_back(e.what());
    }
  }
  return faults;
}

// --- live resolution
// -------------------------------------------------------------------------------------------------

GameObject* LiveResolver::FindObject(std::string_view path, std::string* hint) {
  GameObject* o = engine_.FindObject(path);
  if (!o && hint) {
    // Roots already destroyed but still listed by the engine are left out of the hint.
    std::string roots;
    for (std::size_t i = 0; i < engine_.rootCount(); ++i)
      if (engine_.root(i)->Alive()) roots += (roots.empty() ? "" : ", ") + engine_.root(i)->name();
    *hint = " (roots of the scene: " + (roots.empty() ? std::string("none") : roots) + ")";
  }
  return o;
}

const Template* LiveResolver::FindTemplate(std::string_view name, std::string* hint) {
  return engine_.content().FindTemplate(name, hint);
}

void* LiveResolver::FindData(std::string_view name, const TypeInfo& type, std::string* hint) {
  return engine_.content().FindData(name, type, hint);
}

// --- instancing
// ------------------------------------------------------------------------------------------------------

GameObject* Engine::Instantiate(const TemplateRef& ref, GameObject* parent,
                                std::optional<math::Vec3> position, std::optional<math::Quat> rotation) {
  if (!ref.target) {
    Log::Error("Instantiate: empty template reference" +
               (ref.name.empty() ? std::string() : " '" + ref.name + "'"));
    return nullptr;
  }
  return Instantiate(*ref.target, parent, position, rotation);
}

GameObject* Engine::Instantiate(const Template& t, GameObject* parent, std::optional<math::Vec3> position,
                                std::optional<math::Quat> rotation) {
  std::unique_ptr<GameObject> root;
  try {
    // The tree is complete before the engine learns of it, so a fault leaves the scene as it was
    // and the caller gets null.
    root = content().BuildTemplate(t);
  } catch (const std::exception& e) {
    Log::Error(std::string("Instantiate: ") + e.what());
    return nullptr;
  }
  // With a destroyed parent the object becomes a root, and the position and rotation are then used
  // as they are.
  if (parent && !parent->Alive()) parent = nullptr;
  Transform& tr = root->transform();
  if (position) {
    // The position is given in world space but stored relative to the parent: under an unrotated,
    // unscaled parent at (10, 0, 0), a position of (12, 0, 0) is stored as (2, 0, 0). When none is
    // given, the template's local value stays.
    tr.localPosition = parent ? parent->transform().InverseTransformPoint(*position) : *position;
  }
  if (rotation) {
    // World rotation is parent times local, so local is the parent's inverse times the wanted one;
    // asking for the parent's own rotation gives the identity. Normalizing removes rounding error
    // from the product.
    tr.localRotation =
        parent ? glm::normalize(glm::inverse(parent->transform().rotation()) * *rotation) : *rotation;
  }
  // Comes last because the creation hooks run before Instantiate() returns and should find the
  // final transform.
  return Adopt(std::move(root), parent);
}

}  // namespace engine

/*
 * Turns the target texts of a scenario into live objects, components and field values, and call
 * targets into a component with its operation. Two kinds of failure stay apart throughout: a
 * target that is badly written or names an unknown type or field throws BadInput, while one that
 * is well formed but not there right now comes back with `missing` filled in. Resolve sorts out
 * the JSON forms, ResolveString walks the dotted chain with Step following the references, and
 * ResolveCall cuts off the operation and resolves the rest the same way. Results hold raw pointers
 * into the live scene, so they should be used before it changes.
 */
#include "app/headless/Targets.h"

#include <cctype>
#include <nlohmann/json.hpp>

namespace headless {
namespace {

// Empty pieces are kept: "a..b" gives "a", "" and "b", and an empty text gives one empty piece.
// The result therefore has at least one entry, which lets ResolveString read chain[0] unchecked.
std::vector<std::string> SplitDots(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == '.') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// Digits only, so "-1" is not an index and gets treated as a field name.
bool IsIndex(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

const engine::TypeInfo& RequireType(const std::string& name) {
  const engine::TypeInfo* t = engine::Registry::Global().Find(name);
  // A registered type that is not a component is refused like an unknown one.
  if (!t || t->category != engine::TypeInfo::Category::kComponent) {
    // An overlong name is reported by its size alone, neither echoed in the message nor passed to
    // Suggest.
    if (name.size() > engine::Registry::kMaxNameLength)
      throw BadInput("a component type name is at most " + std::to_string(engine::Registry::kMaxNameLength) +
                     " bytes, got one of " + std::to_string(name.size()));
    std::string s = engine::Registry::Global().Suggest(name);
    throw BadInput("unknown component type '" + name + "'" +
                   (s.empty() ? "" : " (did you mean '" + s + "'?)"));
  }
  return *t;
}

// Moves a chain on to what a reference link points at. An object reference ends a chain: its components
// are addressed by path ("Canvas/Panel#Text.text"), not through the link.
void Step(const engine::Target& t, const std::string& text, const std::string& link, Resolved& r,
          const engine::TypeInfo*& at, void*& self) {
  if (t.component) {
    r.component = t.component;
    r.object = t.object;
    at = t.component->Type();
    // `self` is the pointer the type's field functions take, obtained through at->self and not by
    // using the component pointer directly. A component without a type leaves `at` null, which the
    // check at the end reports.
    self = at ? at->self(t.component) : nullptr;
  } else if (t.data) {
    // r.component keeps naming the component the chain came through; only `at` and `self` move
    // into the data.
    at = t.dataType;
    self = t.data;
  } else {
    throw BadInput("'" + text + "': " + link + " refers to an object; address its component by path instead");
  }
  if (!at) throw BadInput("'" + text + "': " + link + " leads to an unregistered type");
}

Resolved Missing(std::string why) {
  Resolved r;
  r.missing = std::move(why);
  return r;
}

}  // namespace

std::string TargetText(const engine::Json& target) {
  if (target.is_string()) return target.get<std::string>();
  return target.dump();
}

engine::Component* Targets::FirstActive(std::string_view typeName) const {
  engine::Component* found = nullptr;
  engine_.ForEachComponent(engine::FindMode::kActiveOnly, [&](engine::Component& c) {
    if (c.Type() && c.Type()->name == typeName && c.gameObject().activeInHierarchy()) found = &c;
    // The return value tells the walk whether to go on, so it stops at the first match.
    return found == nullptr;
  });
  return found;
}

// Searches depth first: the object's own components in order, then each child's whole subtree. A
// field with the right name but another kind is passed over and the search continues.
std::pair<engine::Component*, const engine::FieldInfo*> Targets::FindFieldOn(engine::GameObject& object,
                                                                             std::string_view fieldName,
                                                                             engine::ValueKind kind) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    engine::Component* c = object.component(i);
    if (!c->Alive() || !c->Type()) continue;
    const engine::FieldInfo* f = c->Type()->FindField(fieldName);
    if (f && f->kind == kind) return {c, f};
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    auto found = FindFieldOn(*object.child(i), fieldName, kind);
    if (found.first) return found;
  }
  return {nullptr, nullptr};
}

Resolved Targets::Resolve(const engine::Json& target) const {
  // The object must hold "label" and nothing else; an extra key makes it bad input. Without a
  // findLabel hook, a label is reported as missing.
  if (target.is_object() && target.size() == 1 && target.contains("label") && target["label"].is_string()) {
    std::string label = target["label"].get<std::string>();
    engine::GameObject* o = findLabel ? findLabel(label) : nullptr;
    if (!o) return Missing("no active button reads \"" + label + "\"");
    Resolved r;
    r.found = true;
    r.object = o;
    return r;
  }
  if (!target.is_string() || target.get<std::string>().empty())
    throw BadInput(
        "a target is a text (\"path\", \"#Type.field\", \"path#Type.field\") or {\"label\": \"TEXT\"}, got " +
        target.dump());
  return ResolveString(target.get<std::string>());
}

Resolved Targets::ResolveString(const std::string& text) const {
  auto hash = text.find('#');
  Resolved r;
  if (hash == std::string::npos) {
    engine::GameObject* o = engine_.FindObject(text);
    if (!o) return Missing("no object at path '" + text + "'");
    r.found = true;
    r.object = o;
    return r;
  }
  std::string path = text.substr(0, hash);
  // For "Canvas/Panel#Text.text" the path is "Canvas/Panel" and the chain is "Text", "text".
  std::vector<std::string> chain = SplitDots(text.substr(hash + 1));
  const engine::TypeInfo& type = RequireType(chain[0]);
  engine::Component* c = nullptr;
  if (path.empty()) {
    // Without a path only an active component will do; with one, the component is taken even if it
    // is inactive.
    c = FirstActive(type.name);
    if (!c) return Missing("no active " + type.name + " in the scene");
  } else {
    engine::GameObject* o = engine_.FindObject(path);
    if (!o) return Missing("no object at path '" + path + "'");
    // Types are compared by their registry entry, so the match is exact, and the first such
    // component on the object wins.
    for (std::size_t i = 0; i < o->componentCount() && !c; ++i)
      if (o->component(i)->Alive() && o->component(i)->Type() == &type) c = o->component(i);
    if (!c) return Missing("object '" + path + "' has no " + type.name);
  }
  r.component = c;
  r.object = &c->gameObject();
  // `at` and `self` move together: the type and the instance in which the next link is looked up.
  const engine::TypeInfo* at = &type;
  void* self = type.self(c);
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const std::string& link = chain[i];
    // Comparing `self` limits this to a chain that stands on the component itself. Once it has
    // moved into a data object, "enabled" is looked up as an ordinary field there.
    if (link == "enabled" && r.component && self == r.component->Type()->self(r.component)) {
      if (i + 1 != chain.size()) throw BadInput("'" + text + "': nothing follows 'enabled'");
      r.isEnabled = true;
      r.value = r.component->enabled();
      r.found = true;
      return r;
    }
    const engine::FieldInfo* f = at->FindField(link);
    if (!f)
      throw BadInput("'" + text + "': " + at->name + " has no field '" + link +
                     "' (fields: " + at->FieldNames() +
                     (at->category == engine::TypeInfo::Category::kComponent ? ", enabled" : "") + ")");
    bool last = i + 1 == chain.size();
    int index = 0;
    // A list takes two links at once: in "#Type.list.2.name", `link` is "list", the "2" becomes
    // the index, and `i` skips past it so that "name" comes next. A list named last, with no
    // index, falls through and yields its whole value.
    if (!last && f->size && IsIndex(chain[i + 1])) {
      index = std::stoi(chain[i + 1]);
      ++i;
      last = i + 1 == chain.size();
      // Too high an index is missing, not bad input, since the list's length belongs to the
      // running scene.
      if (index >= f->size(self))
        return Missing("'" + text + "': " + link + " has " + std::to_string(f->size(self)) + " entries");
      if (!f->follow) {
        if (!last) throw BadInput("'" + text + "': the entries of " + link + " have no fields");
        // Entries without references have no accessor of their own, so the whole list is written
        // out as JSON and the one entry picked from it.
        engine::Json all = f->Write(self);
        r.found = true;
        r.field = nullptr;
        r.value = all[static_cast<std::size_t>(index)];
        return r;
      }
      engine::Target t = f->follow(self, index);
      // Ending on a reference entry, the result names what the entry points at, so a call target
      // can go through a list.
      if (last) {
        r.found = true;
        r.value = f->Write(self)[static_cast<std::size_t>(index)];
        r.object = t.object;
        r.component = t.component;
        return r;
      }
      if (!t) return Missing("'" + text + "': " + link + "." + std::to_string(index) + " is empty");
      Step(t, text, link, r, at, self);
      continue;
    }
    if (last) {
      r.field = f;
      r.self = self;
      r.value = f->Write(self);
      // For a reference, object and component switch from the field's owner to what it points at,
      // or to null when it is empty. `field` and `self` still describe the field itself.
      if (f->follow) {
        engine::Target t = f->follow(self, 0);
        r.object = t.object;
        r.component = t.component;
      }
      r.found = true;
      return r;
    }
    if (!f->follow)
      throw BadInput("'" + text + "': " + at->name + "." + link + " is a value, not a reference");
    engine::Target t = f->follow(self, 0);
    if (!t) return Missing("'" + text + "': the link " + link + " is empty");
    Step(t, text, link, r, at, self);
  }
  // Reached only when the chain is a bare type such as "#Text", since a last link returns inside
  // the loop. The result is the component, with no field.
  r.found = true;
  return r;
}

Targets::Call Targets::ResolveCall(const std::string& target) const {
  // The last dot splits off the operation: "#GameStateManager.infoDialoge.Show" gives the holder
  // "#GameStateManager.infoDialoge" and the operation "Show". A dot found only before the '#'
  // belongs to the path and does not count.
  auto dot = target.rfind('.');
  auto hash = target.find('#');
  if (hash == std::string::npos || dot == std::string::npos || dot < hash)
    throw BadInput("a call target is \"#Type.Operation\" or \"path#Type.Operation\", got '" + target + "'");
  std::string holder = target.substr(0, dot);
  std::string opName = target.substr(dot + 1);
  Resolved r = ResolveString(holder);
  Call call;
  if (!r.found) {
    // A holder that is not there yet is passed on as missing, so the caller decides what that
    // means.
    call.missing = r.missing;
    return call;
  }
  // A chain may end on a reference to a component ("#GameStateManager.infoDialoge"): the call goes to the
  // component it holds, active or not (a hidden screen's operations can be called).
  if (r.field && r.field->follow && !r.component) {
    if (r.value.is_null()) {
      call.missing = "'" + holder + "' is empty";
      return call;
    }
    throw BadInput("'" + holder + "' refers to an object, not a component; address the component by path");
  }
  // A plain value field leaves r.component at its owner, so the field has to be checked too;
  // otherwise "#Type.count.Op" would call Op on the owner.
  if (!r.component || (r.field && !r.field->follow)) throw BadInput("'" + holder + "' is not a component");
  const engine::TypeInfo* t = r.component->Type();
  const engine::Operation* op = t ? t->FindOperation(opName) : nullptr;
  if (!op)
    throw BadInput("'" + target + "': " + (t ? t->name : std::string("?")) + " has no operation '" + opName +
                   "' (operations: " + (t ? t->OperationNames() : std::string("none")) + ")");
  call.component = r.component;
  call.operation = op;
  return call;
}

}  // namespace headless

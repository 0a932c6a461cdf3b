/*
 * Turns JSON object descriptions into unwoken objects by recursion through Build. Build creates a
 * plain object or has BuildTemplate make one, then lays the other keys, the components and the
 * children over it. Children share their parent's LoadContext for error places and fix-ups, while
 * BuildTemplate opens a context for each template. Nesting depths, built components and written
 * required fields stay on the builder across these calls, and the required check belongs after the
 * fix-ups.
 */
#include "engine/data/ObjectBuilder.h"

#include <set>

namespace sk {

namespace {
// Build refuses keys outside this set, so a new object property needs its name here as well as
// code to read it.
const std::set<std::string> kObjectKeys = {"name",  "tag",      "active",     "layer",    "surviveLoads", "position",
                                           "rotation", "scale", "components", "children", "template"};
}

// Stops at the first failure and leaves the list as it was; only a full pass clears it, so a
// repeated call after success does nothing.
bool RunFixups(LoadContext& ctx, std::string& error) {
    for (auto& f : ctx.fixups)
        if (!f(error)) return false;
    ctx.fixups.clear();
    return true;
}

// The fresh context makes references inside the template resolve from its own root, and its
// fix-ups run before this returns. Keys added by the including object are applied later by Build,
// in the outer context. `created` may be set even when this returns false.
bool ObjectBuilder::BuildTemplate(const std::string& name, Transform* parent, GameObject*& created,
                                  std::string& error) {
    // Depths 0 to 16 pass, so 17 templates can nest and the 18th is refused; this is what ends a
    // template that includes itself.
    if (templateDepth_ > 16) {
        error = "template '" + name + "' includes itself too deeply";
        return false;
    }
    auto j = assets_.Template(name, error);
    if (!j) return false;
    LoadContext ctx;
    ctx.world = &world_;
    ctx.file = assets_.TemplatePath(name);
    // The slot's address is captured, not its value, because the root does not exist yet; Build
    // fills it before the fix-ups look through it. The slot is the caller's variable, so the
    // lambda must not outlive it.
    GameObject** rootSlot = &created;
    ctx.resolvePath = [rootSlot](const std::string& p) -> GameObject* {
        GameObject* root = *rootSlot;
        if (!root) return nullptr;
        if (p.empty() || p == ".") return root;
        Transform* t = root->transform.Find(p);
        return t ? &t->gameObject() : nullptr;
    };
    // The early returns lie above this line, so the count goes up and down in pairs whether or not
    // the build succeeds.
    ++templateDepth_;
    const std::string rootName = (*j).is_object() && (*j).contains("name") && (*j)["name"].is_string()
                                     ? (*j)["name"].get<std::string>()
                                     : name;
    bool ok = Build(*j, parent, ctx, rootName, created, error) && RunFixups(ctx, error);
    --templateDepth_;
    return ok;
}

// The shape and key checks come before anything is created; a later failure can leave `created`
// pointing at a partly built object. The place in `ctx` is reset on entry because the same context
// may just have served a parent or sibling.
bool ObjectBuilder::Build(const Json& j, Transform* parent, LoadContext& ctx, const std::string& path,
                          GameObject*& created, std::string& error) {
    ctx.objectPath = path;
    ctx.component.clear();
    ctx.field.clear();
    if (!j.is_object()) {
        error = ctx.Where() + "expected an object description";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kObjectKeys.count(it.key())) {
            error = ctx.Where() + "unknown key '" + it.key() + "'";
            return false;
        }

    bool fromTemplate = false;
    // A template's root may itself name a template, so layers stack: the innermost is built first
    // and each outer description is applied over it.
    if (auto t = j.find("template"); t != j.end()) {
        if (!t->is_string()) {
            error = ctx.Where() + "'template' must be a template name";
            return false;
        }
        std::string why;
        if (!BuildTemplate(t->get<std::string>(), parent, created, why)) {
            ctx.objectPath = path;
            // Once an object exists, or the text already names a .json file, the error passes
            // unchanged so that it does not get two places. Others, such as the template depth
            // limit, get the including object's place in front.
            error = created || why.find(".json:") != std::string::npos ? why : ctx.Where() + why;
            return false;
        }
        ctx.objectPath = path;
        fromTemplate = true;
    } else {
        std::string name = "GameObject";
        if (auto n = j.find("name"); n != j.end()) {
            if (!n->is_string()) {
                error = ctx.Where() + "'name' must be a string";
                return false;
            }
            name = n->get<std::string>();
        }
        created = world_.CreateObject(name, parent);
    }
    GameObject& obj = *created;

    std::string why;
    auto fail = [&](const std::string& key) {
        error = ctx.Where() + "'" + key + "': " + why;
        return false;
    };
    // A plain object already has this name from its creation; for a template instance this is what
    // renames the root.
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string()) return why = "expected a string", fail("name");
        obj.name = n->get<std::string>();
    }
    if (auto n = j.find("tag"); n != j.end()) {
        std::string tag = obj.tag;
        if (!FieldCodec<std::string>::Read(*n, tag, ctx, why)) return fail("tag");
        obj.tag = tag;
    }
    if (auto n = j.find("layer"); n != j.end() && !FieldCodec<int>::Read(*n, obj.layer, ctx, why)) return fail("layer");
    if (auto n = j.find("active"); n != j.end()) {
        bool on = true;
        if (!FieldCodec<bool>::Read(*n, on, ctx, why)) return fail("active");
        obj.InitActive(on);
    }
    if (auto n = j.find("surviveLoads"); n != j.end()) {
        bool on = false;
        if (!FieldCodec<bool>::Read(*n, on, ctx, why)) return fail("surviveLoads");
        if (on) world_.DontDestroyOnLoad(&obj);
    }
    // The transform keys are read straight into the local values, so an absent key keeps what the
    // template or new object had.
    if (auto n = j.find("position"); n != j.end() &&
                                     !FieldCodec<glm::vec3>::Read(*n, obj.transform.localPosition, ctx, why))
        return fail("position");
    if (auto n = j.find("rotation"); n != j.end() &&
                                     !FieldCodec<glm::quat>::Read(*n, obj.transform.localRotation, ctx, why))
        return fail("rotation");
    if (auto n = j.find("scale"); n != j.end() && !FieldCodec<glm::vec3>::Read(*n, obj.transform.localScale, ctx, why))
        return fail("scale");

    if (auto c = j.find("components"); c != j.end()) {
        if (!c->is_array()) return why = "expected a list", fail("components");
        if (!ApplyComponents(*c, obj, ctx, fromTemplate, error)) return false;
    }
    // On a template instance these children are added to the template's own; none is matched by
    // name or replaced.
    if (auto ch = j.find("children"); ch != j.end()) {
        if (!ch->is_array()) return why = "expected a list", fail("children");
        // Objects nest by recursion here and in the transform tree: a runaway nesting is a data
        // fault, refused long before it could run the stack out.
        if (childDepth_ >= kMaxChildDepth)
            return why = "objects nest more than " + std::to_string(kMaxChildDepth) + " deep", fail("children");
        // Templates built below use the same builder and so share this count. The guard lowers it
        // on every way out, including a failed child.
        ++childDepth_;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{childDepth_};
        for (const Json& child : *ch) {
            // Used only for the error path: a child with just "template": "Coin" under "Canvas"
            // shows as "Canvas/Coin".
            std::string childName = "GameObject";
            if (child.is_object()) {
                if (auto n = child.find("name"); n != child.end() && n->is_string())
                    childName = n->get<std::string>();
                else if (auto t = child.find("template"); t != child.end() && t->is_string())
                    childName = t->get<std::string>();
            }
            GameObject* kid = nullptr;
            if (!Build(child, &obj.transform, ctx, path + "/" + childName, kid, error)) return false;
        }
        ctx.objectPath = path;
    }
    return true;
}

bool ObjectBuilder::ApplyComponents(const Json& list, GameObject& obj, LoadContext& ctx, bool fromTemplate,
                                    std::string& error) {
    // Components already claimed by an entry of this list. If a template has two of a type and the
    // instance lists three, the first two entries take those in order and the third attaches a new
    // one.
    std::set<const Component*> overridden;
    for (const Json& entry : list) {
        ctx.component.clear();
        ctx.field.clear();
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            error = ctx.Where() + "each component needs a \"type\"";
            return false;
        }
        const std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = registry_.Find(typeName);
        if (!type) {
            error = ctx.Where() + "unknown component type '" + typeName + "'";
            return false;
        }
        ctx.component = typeName;
        Component* target = nullptr;
        if (fromTemplate) {
            // Entries on a template instance override the template's component of that type.
            for (auto& c : obj.components()) {
                if (overridden.count(c.get())) continue;
                // The exact type must match: a component of a derived class is not taken for its
                // base.
                if (std::type_index(typeid(*c)) == type->cpp) {
                    target = c.get();
                    break;
                }
            }
        }
        if (!target) {
            target = obj.Attach(type->create(), false);
            // Only new components are recorded; an overridden one keeps the record made when its
            // template was built.
            built_.push_back({ctx.file, ctx.objectPath, type, target});
        }
        overridden.insert(target);
        if (!ApplyFields(entry, *type, *target, ctx, error)) return false;
    }
    ctx.component.clear();
    return true;
}

bool ObjectBuilder::ApplyFields(const Json& entry, const ComponentType& type, Component& c, LoadContext& ctx,
                                std::string& error) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        ctx.field = key;
        std::string why;
        if (key == "enabled") {
            bool on = true;
            if (!FieldCodec<bool>::Read(*it, on, ctx, why)) {
                error = ctx.Where() + why;
                return false;
            }
            c.InitEnabled(on);
            continue;
        }
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            // Cleared so that the prefix does not present the unknown key as a real field.
            ctx.field.clear();
            error = ctx.Where() + "unknown field '" + key + "'";
            return false;
        }
        if (!f->read(c, *it, ctx, why)) {
            error = ctx.Where() + why;
            return false;
        }
        // A null does not count as written. Template and instance layers add to the same set, so
        // either can satisfy the field.
        if (f->required && !it->is_null()) written_.insert({&c, key});
    }
    ctx.field.clear();
    return true;
}

// Where a field has isSet, the component itself is asked; otherwise the written_ record decides.
// built_ holds raw pointers, so call this while the objects still exist.
std::vector<std::string> ObjectBuilder::UnsetRequired() const {
    std::vector<std::string> out;
    for (const Built& b : built_)
        for (const FieldInfo& f : b.type->fields)
            if (f.required && (f.isSet ? !f.isSet(*b.component) : !written_.count({b.component, f.name}))) {
                LoadContext where;
                where.file = b.file;
                where.objectPath = b.objectPath;
                where.component = b.type->name;
                where.field = f.name;
                out.push_back(where.Where() + "required reference is not set");
            }
    return out;
}

// Leaves `error` untouched when nothing is missing, and otherwise replaces its contents.
bool ObjectBuilder::CheckRequired(std::string& error) const {
    const auto lines = UnsetRequired();
    if (lines.empty()) return true;
    error.clear();
    for (const auto& l : lines) error += (error.empty() ? "" : "\n") + l;
    return false;
}

}  // namespace sk

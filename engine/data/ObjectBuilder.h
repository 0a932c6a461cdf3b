#pragma once
// Builds scene objects from their JSON description (scenes and templates share the format):
//
//   { "name": "Coin", "tag": "Pieces", "active": true, "layer": 0, "surviveLoads": false,
//     "position": [0,1,0], "rotation": [0,90,0], "scale": [1,1,1],
//     "components": [ { "type": "Ppieces", "enabled": true, "someField": 3 } ],
//     "children": [ ... ],
//     "template": "Coin" }        <- optional: start from a template, then apply the rest on top
//
// Objects are created without being woken; the caller wakes them once everything is built, or
// discards them when anything failed, so nothing is half-loaded.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/AssetLibrary.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/LoadContext.h"

namespace sk {

class ObjectBuilder {
public:
    // How deep objects may nest through "children", across the templates they use.
    static constexpr int kMaxChildDepth = 64;

    ObjectBuilder(World& world, AssetLibrary& assets, const ComponentRegistry& registry)
        : world_(world), assets_(assets), registry_(registry) {}

    // Builds one object (and its children) under `parent`. `created` is set as soon as the object
    // exists, so the caller can discard it on failure. Returns false with `error` filled.
    bool Build(const Json& j, Transform* parent, LoadContext& ctx, const std::string& path, GameObject*& created,
               std::string& error);
    // Builds a whole template instance: its own references resolve inside it.
    bool BuildTemplate(const std::string& name, Transform* parent, GameObject*& created, std::string& error);

    // One component built from data, with where it was declared.
    struct Built {
        std::string file, objectPath;
        const ComponentType* type = nullptr;
        Component* component = nullptr;
    };
    // Every component built so far (a template instance's own ones under the template's file).
    const std::vector<Built>& built() const { return built_; }
    // Once the whole file is built and its references resolved: one line per required field left
    // unset ("FILE: object 'PATH': component 'TYPE': field 'NAME': required reference is not set").
    std::vector<std::string> UnsetRequired() const;
    // The same, as one load error (the lines joined); true when nothing is missing.
    bool CheckRequired(std::string& error) const;

private:
    bool ApplyComponents(const Json& list, GameObject& obj, LoadContext& ctx, bool fromTemplate, std::string& error);
    bool ApplyFields(const Json& entry, const ComponentType& type, Component& c, LoadContext& ctx, std::string& error);

    World& world_;
    AssetLibrary& assets_;
    const ComponentRegistry& registry_;
    int templateDepth_ = 0;
    std::vector<Built> built_;
    std::set<std::pair<const Component*, std::string>> written_;   // fields some layer of data wrote
    int childDepth_ = 0;   // "children" lists entered, templates included
};

// Runs the deferred reference fix-ups of a finished build; false with the first error.
bool RunFixups(LoadContext& ctx, std::string& error);

}  // namespace sk

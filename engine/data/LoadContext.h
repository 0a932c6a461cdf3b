#pragma once
// What a field reader knows while a scene or template is being built: where it is (for error
// messages) and how to resolve references once every object of the file exists.

#include <functional>
#include <string>
#include <vector>

namespace sk {

class World;
class GameObject;

struct LoadContext {
    World* world = nullptr;
    std::string file;          // e.g. "assets/scenes/Menu.json"
    std::string objectPath;    // e.g. "Canvas/Panel/Text"
    std::string component;     // component type name
    std::string field;         // field name
    // Finds an object of the file being built by its path; "" or "." is the file's root (templates).
    std::function<GameObject*(const std::string& path)> resolvePath;
    // Work to do once every object exists (references); each returns false and sets the error.
    std::vector<std::function<bool(std::string& error)>> fixups;

    // "FILE: object 'PATH': component 'TYPE': field 'NAME': " — the prefix of every load error.
    std::string Where() const;
};

}  // namespace sk

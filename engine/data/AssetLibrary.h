#pragma once
// The asset folder (scenes, templates and every other data file) and the cache of parsed JSON.

#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace sk {

class AssetLibrary {
public:
    explicit AssetLibrary(std::string root);

    // The asset folder AssetFolderLocator finds for this process without --assets.
    static std::string DefaultRoot();

    const std::string& root() const { return root_; }
    std::string ScenePath(const std::string& name) const { return root_ + "/scenes/" + name + ".json"; }
    std::string TemplatePath(const std::string& name) const { return root_ + "/templates/" + name + ".json"; }
    // A file under the asset folder, e.g. Path("catalogue/levels.json").
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

    // Reads and parses a JSON file; null with `error` naming the file and the fault.
    static std::shared_ptr<const nlohmann::json> ReadJson(const std::string& path, std::string& error);
    // A template's JSON, parsed once and kept.
    std::shared_ptr<const nlohmann::json> Template(const std::string& name, std::string& error);
    // Asset names become file names: only letters, digits, '_', '-', ' ' and '.' (no "..").
    static bool IsSafeName(const std::string& name);

private:
    std::string root_;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> templates_;
    std::unordered_map<std::string, std::string> templateErrors_;
};

}  // namespace sk

#include "engine/data/AssetLibrary.h"

#include "engine/data/AssetFolderLocator.h"

#include <fstream>
#include <sstream>

namespace sk {

AssetLibrary::AssetLibrary(std::string root) : root_(std::move(root)) {}

std::string AssetLibrary::DefaultRoot() {
    const AssetSearch search = AssetSearch::FromProcess();
    std::string error;
    if (std::string found = AssetFolderLocator::Locate(search, error); !found.empty()) return found;
    // Nothing there: the first place looked at, so that the file errors that follow name it.
    const auto candidates = AssetFolderLocator::Candidates(search);
    return candidates.empty() ? std::string("assets") : candidates.front().first;
}

bool AssetLibrary::IsSafeName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == ' ' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::shared_ptr<const nlohmann::json> AssetLibrary::ReadJson(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto j = std::make_shared<nlohmann::json>(nlohmann::json::parse(ss.str(), nullptr, false));
    if (j->is_discarded()) {
        // Parse again with exceptions for the position of the fault.
        try {
            auto again = nlohmann::json::parse(ss.str());
            (void)again;
        } catch (const nlohmann::json::parse_error& e) {
            error = path + ": not valid JSON (" + e.what() + ")";
            return nullptr;
        }
        error = path + ": not valid JSON";
        return nullptr;
    }
    return j;
}

std::shared_ptr<const nlohmann::json> AssetLibrary::Template(const std::string& name, std::string& error) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    if (auto it = templateErrors_.find(name); it != templateErrors_.end()) {
        error = it->second;
        return nullptr;
    }
    if (!IsSafeName(name)) {
        error = "'" + name + "' is not a valid template name";
        return nullptr;
    }
    auto j = ReadJson(TemplatePath(name), error);
    if (!j) {
        templateErrors_[name] = error;
        return nullptr;
    }
    templates_[name] = j;
    return j;
}

}  // namespace sk

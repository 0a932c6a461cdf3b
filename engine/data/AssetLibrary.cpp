#include "engine/data/AssetLibrary.h"

#include "engine/data/AssetFolderLocator.h"

#include <fstream>
#include <sstream>
#include <vector>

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

namespace {

// Where a parse stopped, as a field path ("objects[3].components[0].speed"): the second,
// reporting parse follows the keys and list positions it has entered.
class JsonPathTracker {
public:
    bool Event(int depth, nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        // A level holds a key (objects) or a position (lists); `depth` is the nesting the parser
        // is in, so entries beyond it have been left.
        switch (event) {
            case E::object_start:
            case E::array_start:
                path_.resize(static_cast<size_t>(depth));
                path_.push_back({event == E::array_start, "", -1});
                break;
            case E::key:
                path_.resize(static_cast<size_t>(depth));
                if (!path_.empty()) path_.back().key = parsed.is_string() ? parsed.get<std::string>() : "";
                break;
            case E::value:
                if (!path_.empty() && path_.back().list) ++path_.back().index;
                break;
            case E::object_end:
            case E::array_end:
                path_.resize(static_cast<size_t>(depth));
                if (!path_.empty() && path_.back().list) ++path_.back().index;
                break;
        }
        return true;
    }
    std::string Path() const {
        std::string out;
        for (const Level& l : path_) {
            if (l.list) {
                out += "[" + std::to_string(l.index + 1) + "]";
            } else if (!l.key.empty()) {
                if (!out.empty()) out += ".";
                out += l.key;
            }
        }
        return out;
    }

private:
    struct Level {
        bool list;
        std::string key;
        long index;   // the list entry being read, less one
    };
    std::vector<Level> path_;
};

}  // namespace

std::shared_ptr<const nlohmann::json> AssetLibrary::ReadJson(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    auto j = std::make_shared<nlohmann::json>(nlohmann::json::parse(text, nullptr, false));
    if (!j->is_discarded()) return j;
    // Parse again, with exceptions and the field path, for where the fault is: a syntax error, or
    // a number no double holds (1e400).
    JsonPathTracker tracker;
    try {
        auto again = nlohmann::json::parse(text, [&tracker](int depth, nlohmann::json::parse_event_t e,
                                                             nlohmann::json& parsed) { return tracker.Event(depth, e, parsed); });
        (void)again;
        error = path + ": not valid JSON";
    } catch (const nlohmann::json::exception& e) {
        const std::string field = tracker.Path();
        error = path + ": not valid JSON" + (field.empty() ? "" : " in field '" + field + "'") + " (" + e.what() + ")";
    }
    return nullptr;
}

std::shared_ptr<const nlohmann::json> AssetLibrary::Template(const std::string& name, std::string& error) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    // A failed read is not retried; the stored message is handed out again.
    if (auto it = templateErrors_.find(name); it != templateErrors_.end()) {
        error = it->second;
        return nullptr;
    }
    // Must come before TemplatePath, which pastes the name into a path unchanged. Refused names
    // enter neither map.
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

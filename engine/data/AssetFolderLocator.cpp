/*
 * Builds an ordered list of possible asset folders from the process's surroundings and picks the
 * first that passes a directory test. FromProcess gathers the inputs, Candidates turns them into
 * folder and reason pairs without checking that they exist, and Locate tests those pairs in order.
 * When none passes, the same pairs supply the lines of the error text.
 */
#include "engine/data/AssetFolderLocator.h"

#include <cstdlib>
#include <filesystem>

namespace sk {

namespace fs = std::filesystem;

namespace {

// True when `path` lies inside the folder `root`.
bool IsInside(const std::string& path, const std::string& root) {
    if (path.empty() || root.empty()) return false;
    std::error_code ec;
    const fs::path r = fs::weakly_canonical(root, ec);
    if (ec) return false;
    // The relative path starts with ".." when `path` lies outside: for root /b, /b/bin/game gives
    // "bin/game" and /c/game gives "../c/game".
    const fs::path rel = fs::absolute(path).lexically_normal().lexically_relative(r);
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

AssetSearch AssetSearch::FromProcess(std::string flag) {
    AssetSearch s;
    s.flag = std::move(flag);
    // A variable set to nothing counts as unset, so the search goes on past it.
    if (const char* env = std::getenv("SKARVEL_ASSETS"); env && *env) s.env = env;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) s.executable = self.string();
#ifdef SKARVEL_BUILD_TREE
    s.buildTree = SKARVEL_BUILD_TREE;
#endif
#ifdef SKARVEL_ASSETS_DIR
    s.checkoutAssets = SKARVEL_ASSETS_DIR;
#endif
    return s;
}

bool AssetFolderLocator::IsAssetFolder(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_directory(fs::path(folder) / "scenes", ec);
}

std::vector<std::pair<std::string, std::string>> AssetFolderLocator::Candidates(const AssetSearch& where) {
    if (!where.flag.empty()) return {{where.flag, "--assets"}};
    if (!where.env.empty()) return {{where.env, "SKARVEL_ASSETS"}};
    std::vector<std::pair<std::string, std::string>> out;
    // Two parents up from the file: /opt/g/bin/game gives /opt/g/share/skarvel.
    if (!where.executable.empty())
        out.emplace_back((fs::path(where.executable).parent_path().parent_path() / "share" / "skarvel").string(),
                         "beside the executable");
    if (IsInside(where.executable, where.buildTree) && !where.checkoutAssets.empty())
        out.emplace_back(where.checkoutAssets, "the checkout, for a binary in its build tree");
    return out;
}

std::string AssetFolderLocator::Locate(const AssetSearch& where, std::string& error) {
    const auto candidates = Candidates(where);
    for (const auto& [folder, why] : candidates)
        if (IsAssetFolder(folder)) return folder;
    error = "no asset folder found (a folder with scenes/ in it); looked at:";
    for (const auto& [folder, why] : candidates) error += "\n  " + folder + " (" + why + ")";
    if (candidates.empty()) error += " nowhere (the executable's own path is unknown)";
    error += "\nname the folder with --assets DIR or SKARVEL_ASSETS=DIR";
    return {};
}

}  // namespace sk

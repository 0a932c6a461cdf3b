#pragma once
// Finds the asset folder the way an installed game must: the folder named on the command line,
// else $SKARVEL_ASSETS, else ../share/skarvel beside the executable (so an installed tree works
// wherever it is copied), and only for a binary inside the build tree the checkout's own assets.
// An installed game never reads the source checkout, even when the checkout is still there.

#include <string>
#include <vector>

namespace sk {

// What the search starts from; FromProcess() fills it for the running program.
struct AssetSearch {
    std::string flag;            // --assets ("" : not given)
    std::string env;             // $SKARVEL_ASSETS ("" : unset)
    std::string executable;      // this program's own file
    std::string buildTree;       // the build tree this binary was built in
    std::string checkoutAssets;  // the checkout's assets folder, for binaries in that build tree

    static AssetSearch FromProcess(std::string flag = {});
};

class AssetFolderLocator {
public:
    // The asset folder to use; "" with `error` naming every place looked at when there is none.
    // A folder named by the flag or the variable is final: when it is wrong, nothing else is tried.
    static std::string Locate(const AssetSearch& where, std::string& error);
    // Every candidate in the order tried, each with why it is one ("--assets", "beside the
    // executable", ...).
    static std::vector<std::pair<std::string, std::string>> Candidates(const AssetSearch& where);
    // A folder holds the game's data when it has the scenes the game opens on.
    static bool IsAssetFolder(const std::string& folder);
};

}  // namespace sk

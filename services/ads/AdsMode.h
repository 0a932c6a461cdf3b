#pragma once
// Which house ads are on offer: the --ads flag, else the "AdsMode" setting, else always.

#include <optional>
#include <string>

namespace skarvel {

enum class AdsMode {
    Always,        // banner, interstitials and rewarded videos
    Never,         // nothing is ever available
    Interstitial,  // interstitials only
    Rewarded,      // rewarded videos only
};

// "always", "never", "interstitial", "rewarded"; nothing for any other text.
std::optional<AdsMode> ParseAdsMode(const std::string& text);
const char* AdsModeName(AdsMode mode);

}  // namespace skarvel

#pragma once
// Which house ads are on offer: the --ads flag, else the "AdsMode" setting, else banner and
// rewarded videos only (no interstitials until the player turns them on).

#include <optional>
#include <string>

namespace sk {
class SettingsStore;
}

namespace skarvel {

enum class AdsMode {
    Always,        // banner, interstitials and rewarded videos
    Never,         // nothing is ever available, no banner either
    Interstitial,  // banner and interstitials, no rewarded videos
    Rewarded,      // banner and rewarded videos, no interstitials
};

// "always", "never", "interstitial", "rewarded"; nothing for any other text.
std::optional<AdsMode> ParseAdsMode(const std::string& text);
const char* AdsModeName(AdsMode mode);
// The choices as the --ads help lists them: "always|never|interstitial|rewarded".
const char* AdsModeChoices();
// The mode a run uses: `flag` when given, else the store's "AdsMode" when it holds a valid
// name, else Rewarded. An unreadable setting is ignored (and left as it is).
AdsMode ResolveAdsMode(const std::optional<AdsMode>& flag, const sk::SettingsStore* store);

}  // namespace skarvel

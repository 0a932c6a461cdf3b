#include "services/ads/AdsMode.h"

#include "engine/store/SettingsStore.h"

namespace skarvel {

// The match is exact, case included: "Always" gives nothing.
std::optional<AdsMode> ParseAdsMode(const std::string& text) {
    if (text == "always") return AdsMode::Always;
    if (text == "never") return AdsMode::Never;
    if (text == "interstitial") return AdsMode::Interstitial;
    if (text == "rewarded") return AdsMode::Rewarded;
    return std::nullopt;
}

const char* AdsModeName(AdsMode mode) {
    switch (mode) {
        case AdsMode::Always: return "always";
        case AdsMode::Never: return "never";
        case AdsMode::Interstitial: return "interstitial";
        case AdsMode::Rewarded: return "rewarded";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "always";
}

const char* AdsModeChoices() { return "always|never|interstitial|rewarded"; }

AdsMode ResolveAdsMode(const std::optional<AdsMode>& flag, const sk::SettingsStore* store) {
    if (flag) return *flag;
    if (store && store->isOpen())
        if (auto m = ParseAdsMode(store->GetString("AdsMode"))) return *m;
    // A desk player is not stopped by an advert after every level unless they asked for it (the
    // settings' "Adverts between levels"); the rewarded offers stay, each one opt-in.
    return AdsMode::Rewarded;
}

}  // namespace skarvel

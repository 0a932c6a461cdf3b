/*
 * Settles the render quality for a run from flag, store and renderer, then lets the caller poll
 * the store for later edits by comparing raw text.
 */
#include "game/QualitySetting.h"

#include "engine/store/SettingsStore.h"

namespace skarvel {

std::optional<sk::RenderQuality> QualitySetting::Stored() const { return sk::ParseRenderQuality(store_.GetString(kKey)); }

void QualitySetting::Store(sk::SettingsStore& store, sk::RenderQuality q) {
    store.SetString(kKey, sk::RenderQualityName(q));
    store.Save();
}

sk::RenderQuality QualitySetting::Choose(std::string_view flag, std::string_view glRenderer) {
    std::optional<sk::RenderQuality> chosen = Stored();
    if (!chosen) {
        chosen = sk::DefaultRenderQuality(glRenderer);
        Store(store_, *chosen);
    }
    // Read back after any write above, so a freshly stored pick is not reported by Changed() as an
    // edit.
    seen_ = store_.GetString(kKey);
    if (auto once = sk::ParseRenderQuality(flag)) return *once;
    return *chosen;
}

std::optional<sk::RenderQuality> QualitySetting::Changed() {
    const std::string now = store_.GetString(kKey);
    if (now == seen_) return std::nullopt;
    // Remembered before parsing, so an unknown value yields nothing once instead of being parsed
    // again at each call.
    seen_ = now;
    return sk::ParseRenderQuality(now);
}

}  // namespace skarvel

#pragma once
// The player's choice of look (Low, Medium, High) as the settings store keeps it, under
// "settings.quality" ("low", "medium" or "high"). The first windowed launch picks one from the GL
// renderer and keeps it; `--quality` changes the look of one run and keeps nothing. A headless run
// never reads or writes it (the campaign's save stays the same).
//
//   QualitySetting setting(store);
//   renderer.SetQuality(setting.Choose(options.quality, glRenderer));
//   ... every frame: if (auto q = setting.Changed()) renderer.SetQuality(*q);

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/RenderQuality.h"

namespace sk {
class SettingsStore;
}

namespace skarvel {

class QualitySetting {
public:
    static constexpr const char* kKey = "settings.quality";

    explicit QualitySetting(sk::SettingsStore& store) : store_(store) {}

    // This run's quality: the flag's ("" : none; not stored), else the stored one, else the pick
    // for `glRenderer`, which is stored. A stored value this game does not know is replaced by
    // the pick (the key holds nothing else of the player's).
    sk::RenderQuality Choose(std::string_view flag, std::string_view glRenderer);
    // The stored choice, when there is a sound one.
    std::optional<sk::RenderQuality> Stored() const;
    static void Store(sk::SettingsStore& store, sk::RenderQuality q);
    // The stored choice once it differs from what the last call (or Choose) saw: the settings
    // screen changed it.
    std::optional<sk::RenderQuality> Changed();

private:
    sk::SettingsStore& store_;
    std::string seen_;
};

}  // namespace skarvel

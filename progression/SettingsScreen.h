#pragma once
// The settings screen of the menu: music volume, effects volume, fullscreen and the keys of every
// in-level action. The effects follow the music as the sound bank derives them (a silent music
// silences them too); the effects slider scales that result. Everything is kept in the settings
// store under keys of its own and applied again at each launch.
//
// Stored: "settings.musicVolume", "settings.effectsVolume" (floats, 0..1),
// "engine.fullscreen" (the window follows it), "settings.quality" (the look: low, medium or high;
// the renderer follows it), "settings.bindings" (the key map as JSON, the one the game reads at
// start-up and writes on a rebind), "AdsMode" (the house ads' mode, as the --ads flag names them).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/ui/PointerEvents.h"

namespace sk {
class Slider;
class Toggle;
class Text;
class Button;
class SettingsStore;
class InputBindings;
}  // namespace sk

namespace skarvel {

class SettingsScreen : public sk::Component, public sk::DeselectHandler {
public:
    SettingsScreen();

    static constexpr const char* kMusicKey = "settings.musicVolume";
    static constexpr const char* kEffectsKey = "settings.effectsVolume";
    static constexpr const char* kFullscreenKey = "engine.fullscreen";
    static constexpr const char* kBindingsKey = "settings.bindings";
    static constexpr const char* kTouchKey = "settings.touchControls";
    // Where saves made before the settings screen kept the key map; read once, then dropped.
    static constexpr const char* kOldBindingsKey = "Controls";

    // The player's key map from the store into `bindings`: "settings.bindings", or, in a save that
    // only has the old copy, that copy, moved under "settings.bindings" at once. A damaged map is
    // reported (false, `error` naming the key and field) and left as it is in the store.
    static bool LoadBindings(sk::SettingsStore& store, sk::InputBindings& bindings, std::string& error);

    sk::Ref<sk::GameObject> panel;         // the screen itself
    sk::Ref<sk::Slider> musicSlider;
    sk::Ref<sk::Slider> effectsSlider;
    sk::Ref<sk::Toggle> fullscreenToggle;
    sk::Ref<sk::Toggle> advertsToggle;     // interstitials after a level (off unless chosen)
    sk::Ref<sk::Toggle> touchToggle;       // the on-screen stick and buttons always shown
    sk::Ref<sk::Slider> qualitySlider;     // 0 Low, 1 Medium, 2 High (whole numbers)
    sk::Ref<sk::Text> qualityText;         // the chosen look's name
    sk::Ref<sk::GameObject> bindingList;   // parent of the binding rows
    sk::TemplateRef bindingRow;            // a row: a Button with two Texts (action, then key)
    sk::Ref<sk::Text> txtMessage;          // "Press a key for jump", a bindings load fault

    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    bool fullscreen = false;

    // The menu's settings button / the screen's close button.
    void Open();
    void Close();
    void SetMusicVolume(float v);
    void SetEffectsVolume(float v);
    void SetFullscreen(bool on);
    // Stores the look; the window's renderer takes it up at its next frame.
    void SetQuality(int level);
    // Interstitials on ("AdsMode" "always") or off ("rewarded": the opt-in rewarded offers stay);
    // the house ads follow at once.
    void SetAdverts(bool on);
    // "settings.touchControls": the on-screen stick and buttons shown without a touch first.
    void SetTouchControls(bool on);
    // Waits for the next key pressed and gives it to `action` (Escape or a click elsewhere
    // cancels). The key holds the keyboard meanwhile. A key another action used moves here, and
    // that action takes this one's old key when it has no other (they swap).
    void StartRebind(const std::string& action);
    void CancelRebind();
    void OnDeselect() override;
    // The bindings back to the game's defaults.
    void ResetBindings();
    // Applies the volumes to the music source and the effect bank of the current scene.
    void ApplyVolumes();

    const std::string& waitingAction() const { return waiting_; }
    // The keys shown on each row: moving first, then the actions in order ("Space | pad A").
    std::vector<std::string> RowKeys() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    sk::SettingsStore* Store() const;
    void Load();
    void SaveBindings();
    void BuildRows();
    void RefreshRows();
    void ShowQuality();

    struct Row {
        std::string action;
        sk::Ref<sk::Text> keyText;
    };
    std::vector<Row> rows_;
    std::string waiting_;
};

}  // namespace skarvel

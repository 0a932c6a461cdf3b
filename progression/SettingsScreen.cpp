/*
 * Connects the settings panel to the settings store, the key bindings, the sound volumes and the
 * adverts service. Awake loads the stored values, then Start shows them in the widgets, attaches
 * the listeners, builds the binding rows and applies the volumes. From then on a change in a
 * widget goes through a setter that writes to the store. Rebinding spans several frames:
 * StartRebind remembers the action in waiting_, and Update gives it the next key pressed. The
 * store is also where this screen learns that fullscreen was switched elsewhere.
 */
#include "progression/SettingsScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputLabels.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "game/QualitySetting.h"
#include "levels/PanelMotions.h"
#include "progression/SettingsScreenAudio.h"
#include "services/ads/AdsMode.h"
#include "services/ads/HouseAdsService.h"

namespace skarvel {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A row's right-hand text: the keys, then the pad's buttons.
std::string KeysOf(const sk::InputBindings::Action* a) { return sk::KeysLabel(a) + " | pad " + sk::ButtonsLabel(a); }

// Marks the movement row, which is not an action of the bindings. RefreshRows tells it apart by
// this text, so an action with the same name would be shown with the movement keys.
constexpr const char* kMoveRow = "move";

const char* QualityLabel(sk::RenderQuality q) {
    switch (q) {
        case sk::RenderQuality::Low: return "Low";
        case sk::RenderQuality::Medium: return "Medium";
        case sk::RenderQuality::High: return "High";
    }
    // Reached for a value outside the three cases, which a cast from a number could produce.
    return "Medium";
}
}  // namespace

// Offers these methods under a text name, so renaming one means changing the callers that use the
// text.
SettingsScreen::SettingsScreen() {
    OfferCall("Open", &SettingsScreen::Open);
    OfferCall("Close", &SettingsScreen::Close);
    OfferCall("ResetBindings", &SettingsScreen::ResetBindings);
}

// May be null, and each caller tests for it: without a store, settings can still change for the
// session but are not kept.
sk::SettingsStore* SettingsScreen::Store() const { return world().Get<sk::SettingsStore>(); }

void SettingsScreen::Awake() { Load(); }

// Missing volumes count as full, and stored ones are held to 0..1. The key map is loaded straight
// into the live input, so stored controls work before the panel is opened.
void SettingsScreen::Load() {
    sk::SettingsStore* s = Store();
    if (!s) return;
    musicVolume = Clamp01(s->GetFloat(kMusicKey, 1.0f));
    effectsVolume = Clamp01(s->GetFloat(kEffectsKey, 1.0f));
    fullscreen = s->GetInt(kFullscreenKey) != 0;
    if (sk::Input* in = world().GetSystem<sk::Input>()) {
        std::string err;
        // A damaged key map keeps the controls the game has, and says so; the stored text stays.
        if (!LoadBindings(*s, in->bindings(), err) && txtMessage) txtMessage->text = err;
    }
}

// The old key is read only when it exists and the new one does not; with neither, Load deals with
// the absent new key. After a good read the map is written under the new key before the old one is
// deleted, then both changes are flushed together, so the next call takes the first branch.
bool SettingsScreen::LoadBindings(sk::SettingsStore& store, sk::InputBindings& bindings, std::string& error) {
    if (store.HasKey(kBindingsKey) || !store.HasKey(kOldBindingsKey)) return bindings.Load(store, kBindingsKey, error);
    // A damaged old copy stays where it is, to be reported again rather than lost.
    if (!bindings.Load(store, kOldBindingsKey, error)) return false;
    bindings.Save(store, kBindingsKey);
    store.DeleteKey(kOldBindingsKey);
    store.Save();
    return true;
}

void SettingsScreen::Start() {
    if (musicSlider) {
        // Set without notifying, so showing the stored value does not count as a change by the
        // player. The same holds for the other widgets below.
        musicSlider->SetValueWithoutNotify(musicVolume);
        // The listener holds a Ref and tests it on each call, because the slider may outlive this
        // component.
        sk::Ref<SettingsScreen> self(this);
        musicSlider->onValueChanged.AddListener([self](float v) {
            if (self) self->SetMusicVolume(v);
        });
    }
    if (effectsSlider) {
        effectsSlider->SetValueWithoutNotify(effectsVolume);
        sk::Ref<SettingsScreen> self(this);
        effectsSlider->onValueChanged.AddListener([self](float v) {
            if (self) self->SetEffectsVolume(v);
        });
    }
    if (fullscreenToggle) {
        fullscreenToggle->SetIsOnWithoutNotify(fullscreen);
        sk::Ref<SettingsScreen> self(this);
        fullscreenToggle->onValueChanged.AddListener([self](bool on) {
            if (self) self->SetFullscreen(on);
        });
    }
    if (advertsToggle) {
        sk::SettingsStore* s = Store();
        const auto mode = ParseAdsMode(s ? s->GetString("AdsMode") : std::string());
        // Both Always and Interstitial show as on, but SetAdverts writes only Always or Rewarded.
        // A stored Interstitial therefore lasts until the box is used; switching off and on again
        // ends in Always.
        advertsToggle->SetIsOnWithoutNotify(mode == AdsMode::Always || mode == AdsMode::Interstitial);
        sk::Ref<SettingsScreen> self(this);
        advertsToggle->onValueChanged.AddListener([self](bool on) {
            if (self) self->SetAdverts(on);
        });
    }
    if (touchToggle) {
        sk::SettingsStore* s = Store();
        touchToggle->SetIsOnWithoutNotify(s && s->GetInt(kTouchKey) == 1);
        sk::Ref<SettingsScreen> self(this);
        touchToggle->onValueChanged.AddListener([self](bool on) {
            if (self) self->SetTouchControls(on);
        });
    }
    if (qualitySlider) {
        sk::Ref<SettingsScreen> self(this);
        qualitySlider->onValueChanged.AddListener([self](float v) {
            // The slider gives a float, so it is rounded to the nearest level: 1.6 becomes 2.
            // ShowQuality then moves the handle to exactly 2.
            if (self) self->SetQuality(static_cast<int>(std::lround(v)));
        });
    }
    // Awake has already loaded the bindings, so the rows start with the stored keys. The volumes
    // are applied even when the scene has no sliders.
    ShowQuality();
    BuildRows();
    ApplyVolumes();
}

void SettingsScreen::ShowQuality() {
    sk::SettingsStore* s = Store();
    // Nothing stored yet (no window has picked one): the middle look, as a first launch on
    // software GL picks.
    const sk::RenderQuality q = s ? QualitySetting(*s).Stored().value_or(sk::RenderQuality::Medium) : sk::RenderQuality::Medium;
    // SetQuality, called by this slider's listener, comes back here; notifying would call the
    // listener again.
    if (qualitySlider) qualitySlider->SetValueWithoutNotify(static_cast<float>(static_cast<int>(q)));
    if (qualityText) qualityText->text = QualityLabel(q);
}

void SettingsScreen::SetQuality(int level) {
    // Holds the number to 0..2 before the cast, so 5 is taken as 2.
    const auto q = static_cast<sk::RenderQuality>(std::clamp(level, 0, 2));
    if (sk::SettingsStore* s = Store()) QualitySetting::Store(*s, q);
    ShowQuality();
}

void SettingsScreen::SetTouchControls(bool on) {
    if (sk::SettingsStore* s = Store()) {
        s->SetInt(kTouchKey, on ? 1 : 0);
        s->Save();
    }
}

void SettingsScreen::SetAdverts(bool on) {
    const AdsMode mode = on ? AdsMode::Always : AdsMode::Rewarded;
    if (sk::SettingsStore* s = Store()) {
        s->SetString("AdsMode", AdsModeName(mode));
        s->Save();
    }
    // The store keeps the choice for later, while SetMode changes the service that is already
    // running, if there is one.
    if (HouseAdsService* ads = HouseAdsOf(world())) ads->SetMode(mode);
}

void SettingsScreen::Open() {
    // Fullscreen may have been switched in the window itself (F11) since the screen was built.
    if (sk::SettingsStore* s = Store()) fullscreen = s->GetInt(kFullscreenKey) != 0;
    if (fullscreenToggle) fullscreenToggle->SetIsOnWithoutNotify(fullscreen);
    ShowQuality();
    RefreshRows();
    PlayPanelIn(panel.get());
}

void SettingsScreen::Close() {
    // Done first, so that a wait for a key does not outlive the panel and bind a key pressed
    // later.
    CancelRebind();
    if (sk::SettingsStore* s = Store()) s->Save();
    if (panel) PlayPanelOut(panel.get());
}

void SettingsScreen::SetMusicVolume(float v) {
    musicVolume = Clamp01(v);
    if (sk::SettingsStore* s = Store()) {
        s->SetFloat(kMusicKey, musicVolume);
        s->Save();
    }
    ApplyVolumes();
}

void SettingsScreen::SetEffectsVolume(float v) {
    effectsVolume = Clamp01(v);
    if (sk::SettingsStore* s = Store()) {
        s->SetFloat(kEffectsKey, effectsVolume);
        s->Save();
    }
    ApplyVolumes();
}

// Records the choice without touching the window. The member is set along with the store, so
// Update sees no difference and leaves the box alone.
void SettingsScreen::SetFullscreen(bool on) {
    fullscreen = on;
    if (sk::SettingsStore* s = Store()) {
        s->SetInt(kFullscreenKey, on ? 1 : 0);
        s->Save();
    }
}

void SettingsScreen::ApplyVolumes() { SettingsScreenAudio::Apply(world(), musicVolume, effectsVolume); }

void SettingsScreen::StartRebind(const std::string& action) {
    waiting_ = action;
    if (txtMessage) txtMessage->text = "Press a key for " + sk::ActionLabel(action) + " - Escape cancels";
    // The next key is the new binding: the back key and the menu's arrows leave it alone, and a
    // click anywhere else gives up (OnDeselect).
    sk::UISystem::Of(world()).SetSelected(this);
}

void SettingsScreen::CancelRebind() {
    if (waiting_.empty()) return;
    // Emptied before the selection is dropped: should that lead to OnDeselect, it finds nothing
    // waiting and returns.
    waiting_.clear();
    if (txtMessage) txtMessage->text.clear();
    sk::UISystem::Of(world()).ClearSelected(this);
}

// The selection is already gone here, so only the wait and its message are cleared.
void SettingsScreen::OnDeselect() {
    if (waiting_.empty()) return;
    waiting_.clear();
    if (txtMessage) txtMessage->text.clear();
}

void SettingsScreen::Update() {
    // F11 switches the window from anywhere: the box shows what the window does.
    if (sk::SettingsStore* st = Store(); st && (st->GetInt(kFullscreenKey) != 0) != fullscreen) {
        // The two states differ and there are only two, so flipping takes over the stored one. The
        // box is set without notifying, or it would write the value back.
        fullscreen = !fullscreen;
        if (fullscreenToggle) fullscreenToggle->SetIsOnWithoutNotify(fullscreen);
    }
    if (waiting_.empty()) return;
    const sk::Input& in = sk::Input::Of(world());
    auto key = in.firstKeyDown();
    if (!key) return;
    // A copy, because CancelRebind empties waiting_ before the action is used.
    std::string action = waiting_;
    if (*key == sk::Key::Escape) {
        CancelRebind();
        return;
    }
    // Ends the wait before the binding changes; called later, it would wipe the message written
    // below.
    CancelRebind();
    if (sk::Input* input = world().GetSystem<sk::Input>()) {
        // RebindKey returns the action that had the key before, or an empty name. Only a key taken
        // from another action gets a message, which also tells what that action is on now.
        const std::string other = input->bindings().RebindKey(action, *key);
        if (txtMessage)
            txtMessage->text = other.empty() ? std::string()
                                             : sk::KeyLabel(*key) + " moved from " + sk::ActionLabel(other) + ", now on " +
                                                   sk::KeysLabel(input->bindings().Find(other));
    }
    SaveBindings();
    // Refreshes the whole list, since the action that lost its key has a row to update too.
    RefreshRows();
}

// Replaces the whole live map and stores it at once, so the defaults are also what the next load
// finds.
void SettingsScreen::ResetBindings() {
    if (sk::Input* input = world().GetSystem<sk::Input>()) input->bindings() = sk::InputBindings::Defaults();
    SaveBindings();
    RefreshRows();
}

void SettingsScreen::SaveBindings() {
    sk::SettingsStore* s = Store();
    sk::Input* input = world().GetSystem<sk::Input>();
    if (!s || !input) return;
    input->bindings().Save(*s, kBindingsKey);
    s->Save();
}

// Start calls this once. Clearing rows_ drops the references but not the row objects under
// bindingList, so a second call would add the rows again.
void SettingsScreen::BuildRows() {
    rows_.clear();
    sk::Input* input = world().GetSystem<sk::Input>();
    if (!input || !bindingRow || !bindingList) return;
    // Moving first: the arrows, WASD and the left stick, not rebound here.
    if (sk::GameObject* row = world().Instantiate(bindingRow, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &bindingList->transform)) {
        // The template's first text is the label and its second the keys. With fewer than two, the
        // row has no key text and RefreshRows skips it.
        auto texts = row->GetComponentsInChildren<sk::Text>(true);
        row->name = "move";
        if (!texts.empty()) texts[0]->text = "Move";
        rows_.push_back(Row{kMoveRow, sk::Ref<sk::Text>(texts.size() > 1 ? texts[1] : nullptr)});
        if (auto* b = row->GetComponentInChildren<sk::Button>(true)) b->interactable = false;
    }
    for (const auto& a : input->bindings().actions()) {
        sk::GameObject* row = world().Instantiate(bindingRow, glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                                  &bindingList->transform);
        if (!row) continue;
        row->name = a.name;   // a row is found by its action ("Bindings/camera")
        auto texts = row->GetComponentsInChildren<sk::Text>(true);
        if (!texts.empty()) texts[0]->text = sk::ActionLabel(a.name);
        Row r{a.name, sk::Ref<sk::Text>(texts.size() > 1 ? texts[1] : nullptr)};
        if (auto* b = row->GetComponentInChildren<sk::Button>(true)) {
            sk::Ref<SettingsScreen> self(this);
            // Copied for the listener, because a reference into the bindings would not survive
            // ResetBindings replacing the map.
            std::string name = a.name;
            b->onClick.AddListener([self, name] {
                if (self) self->StartRebind(name);
            });
        }
        rows_.push_back(r);
    }
    RefreshRows();
}

void SettingsScreen::RefreshRows() {
    sk::Input* input = world().GetSystem<sk::Input>();
    if (!input) return;
    for (auto& r : rows_) {
        if (!r.keyText) continue;
        if (r.action == kMoveRow)
            r.keyText->text = sk::MoveKeysLabel(input->axis("Horizontal"), input->axis("Vertical")) +
                              " | pad stick";
        else
            r.keyText->text = KeysOf(input->bindings().Find(r.action));
    }
}

// Gives one entry per row in the order built, with an empty text for a row that has no key text,
// so positions match rows_.
std::vector<std::string> SettingsScreen::RowKeys() const {
    std::vector<std::string> out;
    for (auto& r : rows_) out.push_back(r.keyText ? r.keyText->text : std::string());
    return out;
}

}  // namespace skarvel

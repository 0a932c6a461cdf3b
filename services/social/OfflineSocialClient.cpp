/*
 * Serves logins, graph requests and shares from a local profile name. A login or share parks its
 * callback in a pending slot; the matching Answer method empties the slot before calling it, so a
 * second answer does nothing and the callback may start a new request. Graph requests are answered
 * at once from the name set at login. Callers find the client through SocialClientOf, which
 * prefers one provided by the world.
 */
#include "services/social/OfflineSocialClient.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/InputField.h"

namespace skarvel {

namespace {
constexpr const char* kNameKey = "pkg.social.name";
constexpr const char* kNameRequest = "/me?fields=name";
constexpr const char* kPictureRequest = "me/picture?type=square&height=256&width=256";

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// 32-bit FNV-1a; the multiplication is meant to wrap. Reading bytes as unsigned char keeps values
// above 127 from being sign-extended into the hash.
uint32_t Fnv1a(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}
}  // namespace

SocialClient* SocialClientOf(const sk::World& world) {
    if (auto* c = world.Get<SocialClient>()) return c;
    // A copy that withdrew in Awake still has awake_ false and is passed over here. The last
    // lookup below serves callers that ask before Awake has run.
    for (OfflineSocialClient* c : world.FindObjectsOfType<OfflineSocialClient>(true))
        if (c->awake_) return c;
    return world.FindObjectOfType<OfflineSocialClient>(true);
}

OfflineSocialClient::OfflineSocialClient() {
    // The panels' buttons call these by name, so renaming a string here breaks the button that
    // uses it.
    OfferCall("ConfirmLogin", &OfflineSocialClient::ConfirmLogin);
    OfferCall("CancelLogin", &OfflineSocialClient::CancelLogin);
    OfferCall("ConfirmShare", &OfflineSocialClient::ConfirmShare);
    OfferCall("CancelShare", &OfflineSocialClient::CancelShare);
}

void OfflineSocialClient::Awake() {
    // One profile for the whole run: the copy a reloaded menu brings goes.
    for (OfflineSocialClient* other : world().FindObjectsOfType<OfflineSocialClient>(true))
        if (other != this && other->Alive() && other->awake_) {
            // Returning before awake_ is set keeps this copy from counting as the live profile.
            world().Destroy(&gameObject());
            return;
        }
    awake_ = true;
    Show(loginPanel, false);
    Show(sharePanel, false);
}

sk::SettingsStore* OfflineSocialClient::Store() const { return world().Get<sk::SettingsStore>(); }

void OfflineSocialClient::Show(const sk::Ref<sk::GameObject>& panel, bool on) {
    if (panel) panel->SetActive(on);
}

void OfflineSocialClient::Init(std::function<void()> initComplete, std::function<void(bool)> hideGame) {
    initialized_ = true;
    // An empty hideGame leaves an earlier handler in place instead of clearing it.
    if (hideGame) hideGame_ = std::move(hideGame);
    if (initComplete) initComplete();
}

void OfflineSocialClient::LogInWithReadPermissions(const std::vector<std::string>&, std::function<void(bool)> done) {
    if (loggedIn_) {
        if (done) done(true);
        return;
    }
    std::string saved;
    if (sk::SettingsStore* s = Store()) saved = Trim(s->GetString(kNameKey));
    if (saved.empty()) saved = Trim(profileName);
    // An empty function would make the slot look free and AnswerLogin would return early, so a
    // do-nothing callback stands in.
    pendingLogin_ = done ? std::move(done) : [](bool) {};
    if (!saved.empty()) {
        AnswerLogin(saved);
        return;
    }
    // No profile yet: the player names one. The game is covered meanwhile, as the real login does.
    if (!loginPanel) {
        AnswerLogin("");
        return;
    }
    if (hideGame_) hideGame_(false);
    if (nameField) nameField->SetText("");
    Show(loginPanel, true);
}

void OfflineSocialClient::AnswerLogin(const std::string& typed) {
    if (!pendingLogin_) return;
    auto done = std::move(pendingLogin_);
    // A moved-from std::function has an unspecified state, so the slot is emptied explicitly for
    // loginPending() and the check above.
    pendingLogin_ = nullptr;
    // Read before the panel is hidden: a login answered from a saved name never covered the game,
    // so it must not report giving it back.
    const bool covered = loginPanel && loginPanel->activeSelf();
    Show(loginPanel, false);
    if (covered && hideGame_) hideGame_(true);
    const std::string n = Trim(typed);
    if (!n.empty()) {
        name_ = n;
        loggedIn_ = true;
        if (sk::SettingsStore* s = Store()) {
            s->SetString(kNameKey, name_);
            s->Save();
        }
    }
    done(loggedIn_);
}

void OfflineSocialClient::ConfirmLogin() { AnswerLogin(nameField ? nameField->text() : std::string()); }
void OfflineSocialClient::CancelLogin() { AnswerLogin(""); }

// Ends the session only. The name in the settings store stays, and the next login picks it up.
void OfflineSocialClient::LogOut() {
    loggedIn_ = false;
    name_.clear();
}

void OfflineSocialClient::GraphRequest(const std::string& path, std::function<void(const SocialGraphResult&)> done) {
    // Counts failed requests and those without a callback too.
    ++requests_;
    SocialGraphResult r;
    if (!loggedIn_) r.error = "not logged in";
    else if (path == kNameRequest) r.result["name"] = name_;
    else if (path == kPictureRequest) r.texture = Avatar(name_);
    else r.error = "unknown request: " + path;
    if (done) done(r);
}

void OfflineSocialClient::ShareLink(const std::string&, const std::string&, const std::string&, const std::string&,
                                    std::function<void(const SocialShareResult&)> done) {
    // A share still waiting for its answer is cancelled by the new one.
    if (pendingShare_) AnswerShare(false);
    pendingShare_ = done ? std::move(done) : [](const SocialShareResult&) {};
    if (!sharePanel) return;   // answered by AnswerShare (tests, the autopilot)
    Show(sharePanel, true);
}

void OfflineSocialClient::AnswerShare(bool shared) {
    if (!pendingShare_) return;
    auto done = std::move(pendingShare_);
    pendingShare_ = nullptr;
    Show(sharePanel, false);
    SocialShareResult r;
    r.cancelled = !shared;
    done(r);
}

sk::Picture OfflineSocialClient::Avatar(const std::string& name) {
    constexpr int kSize = 256;
    const uint32_t h = Fnv1a(name.empty() ? std::string("?") : name);
    // Maps the low byte to 0.25..0.75: 0 gives 0.25 and 255 gives 0.75.
    auto channel = [](uint32_t v) { return 0.25f + 0.5f * static_cast<float>(v & 0xFF) / 255.0f; };
    const sk::Color ground{channel(h), channel(h >> 8), channel(h >> 16), 1.0f};
    const sk::Color mark{1.0f - ground.r * 0.6f, 1.0f - ground.g * 0.6f, 1.0f - ground.b * 0.6f, 1.0f};
    sk::Picture pic(kSize, kSize, ground);
    // A 5 x 5 pattern mirrored left to right, as identicons are, on a 32-pixel margin.
    uint32_t bits = h * 2654435761u;
    // (256 - 64) / 5 is 38 after truncation, so the five cells cover pixels 32 to 221 and stay
    // inside the picture.
    constexpr int kCell = (kSize - 64) / 5;
    for (int cy = 0; cy < 5; ++cy)
        for (int cx = 0; cx < 3; ++cx) {
            // Uses the low 15 bits, three per row: row 2, column 1 reads bit 7.
            const bool on = (bits >> (cy * 3 + cx)) & 1u;
            if (!on) continue;
            // Column 0 also fills 4, and 1 fills 3. Column 2 is its own mirror and is painted
            // twice with the same colour.
            for (int mirror : {cx, 4 - cx})
                for (int y = 0; y < kCell; ++y)
                    for (int x = 0; x < kCell; ++x) pic.Set(32 + mirror * kCell + x, 32 + cy * kCell + y, mark);
        }
    return pic;
}

}  // namespace skarvel

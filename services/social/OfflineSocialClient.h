#pragma once
// The social client of this platform, where no social network is reachable: a local profile.
// Logging in takes the profile name already saved (or the scene's `profileName`); without one it
// opens the name panel and waits for the player. The profile picture is drawn from the name: a
// 256 x 256 avatar, the same one for the same name. Sharing asks the player to confirm and
// reports a completed share or a cancel.
//
// Stored: "pkg.social.name" (the profile name, set at login; flushed at once).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/social/SocialClient.h"

namespace sk {
class InputField;
class SettingsStore;
}

namespace skarvel {

class OfflineSocialClient : public sk::Component, public SocialClient {
public:
    OfflineSocialClient();

    std::string profileName;                // used at login when nothing is saved yet
    sk::Ref<sk::GameObject> loginPanel;     // asks for the player's name
    sk::Ref<sk::InputField> nameField;      // the name typed in the login panel
    sk::Ref<sk::GameObject> sharePanel;     // asks to confirm a share

    void Init(std::function<void()> initComplete, std::function<void(bool shown)> hideGame) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsLoggedIn() const override { return loggedIn_; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(bool loggedIn)> done) override;
    void GraphRequest(const std::string& path, std::function<void(const SocialGraphResult&)> done) override;
    void ShareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                   const std::string& pictureUrl, std::function<void(const SocialShareResult&)> done) override;

    // The player's answers (the panels' buttons call these by name, tests directly).
    // A blank name counts as a cancelled login.
    void AnswerLogin(const std::string& name);
    void ConfirmLogin();   // takes the name field's text
    void CancelLogin();
    void AnswerShare(bool shared);
    void ConfirmShare() { AnswerShare(true); }
    void CancelShare() { AnswerShare(false); }
    void LogOut();

    bool loginPending() const { return static_cast<bool>(pendingLogin_); }
    bool sharePending() const { return static_cast<bool>(pendingShare_); }
    const std::string& name() const { return name_; }
    // How many graph requests were answered (the menu's "no new request" rule is tested on it).
    int requestCount() const { return requests_; }

    // The avatar drawn for `name`: 256 x 256, opaque, the same for the same name.
    static sk::Picture Avatar(const std::string& name);

    void Awake() override;

private:
    sk::SettingsStore* Store() const;
    void Show(const sk::Ref<sk::GameObject>& panel, bool on);

    friend SocialClient* SocialClientOf(const sk::World& world);
    bool awake_ = false;
    bool initialized_ = false;
    bool loggedIn_ = false;
    std::string name_;
    int requests_ = 0;
    std::function<void(bool)> pendingLogin_;
    std::function<void(const SocialShareResult&)> pendingShare_;
    std::function<void(bool)> hideGame_;
};

}  // namespace skarvel

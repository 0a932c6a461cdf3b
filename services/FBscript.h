#pragma once
// The menu's link to the player's social account: login, the player's name and square profile
// picture, the picture file kept in the data folder ("me.png") and shown again at the next launch
// without a request, and the menu's share, which pays 100 coins, 2 attempts (past the cap) and a
// magic cube when it went through.
//
// The social client is the world's (SocialClientOf): the offline local profile on this platform.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/FieldCodec.h"

namespace sk {
class Text;
class Image;
struct Picture;
}  // namespace sk

namespace skarvel {

class GestionGame;
class Menu;
class SocialClient;
struct SocialGraphResult;
struct SocialShareResult;

class FBscript : public sk::Component {
public:
    FBscript();

    sk::Ref<sk::Text> nameUser;
    sk::Ref<sk::Image> ImgProfil;
    sk::Ref<sk::Text> EtatConnection;
    sk::Color clrConnected{0.3f, 0.85f, 0.35f, 1.0f};
    sk::Color clrDiconnected{0.9f, 0.3f, 0.3f, 1.0f};
    std::vector<uint8_t> img;                 // the picture file's bytes last loaded
    sk::Ref<GestionGame> Gestion;
    sk::Ref<Menu> menu;
    static constexpr const char* kDefaultStoreLink = "https://skarvel.example/store";
    static constexpr const char* kDefaultSharePicture = "https://skarvel.example/share.png";
    std::string storeLink = kDefaultStoreLink;
    std::string sharePicture = kDefaultSharePicture;

    static constexpr const char* kShareTitle = "Skarvel 3D";
    static constexpr const char* kShareDescription = "This game is amazing !! Try it !";

    void LancementFB();
    void ConnectFB();
    void FacebookShare();
    void LoadImageFromDisk();
    void LancerFB();
    bool IsLoggedIn() const;
    // The folder's missing pieces are created; a failed write is ignored.
    static void SaveImage(const std::string& path, const std::vector<uint8_t>& bytes);
    // None when the folder or the file is missing or cannot be read.
    static std::optional<std::vector<uint8_t>> LoadImage(const std::string& path);
    // The data folder's picture file ("<data folder>/me.png").
    std::string PicturePath() const;

    // Results of the client (public so a real client's callbacks and tests reach them).
    void OnLogin(bool loggedIn);
    void OnName(const SocialGraphResult& r);
    void OnPicture(const SocialGraphResult& r);
    void OnShare(const SocialShareResult& r);

    void Awake() override;
    // The picture kept from an earlier login shows as soon as the menu opens.
    void Start() override;
    // The component lives across scenes (a level's share offer needs the login too); each time a
    // menu opens its profile badge is found again by name ("nameUser", "ImgProfil",
    // "EtatConnection") and shows the profile.
    void Update() override;

private:
    SocialClient* Client() const;
    GestionGame* Game();
    Menu* TheMenu();
    void ShowPicture(const sk::Picture& pic);
    void ShowFromBytes();
    void Rebind();
    void ShowState(bool connected);

    int sceneSeen_ = -1;
    bool awake_ = false;
    bool discarded_ = false;
};

}  // namespace skarvel

/*
 * Signs the player in through the world's SocialClient, shows name, connection state and picture
 * on the menu, and pays out for a share. A login ends in OnLogin, which requests the name and the
 * picture; OnName and OnPicture pass the answers to the widgets and the game state, and OnPicture
 * also writes the picture file. At startup LoadImageFromDisk fills img from that file and
 * ShowFromBytes displays it. Update watches for a change of scene and lets Rebind find the widgets
 * again. Callbacks given to the client hold a Ref to this component and test it before use, since
 * an answer may come late.
 */
#include "services/FBscript.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/PictureGenerator.h"
#include "engine/render/PngCodec.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/Menu.h"
#include "services/social/SocialClient.h"

namespace skarvel {

namespace {
constexpr const char* kNameRequest = "/me?fields=name";
constexpr const char* kPictureRequest = "me/picture?type=square&height=256&width=256";

// The particle system is looked up from the text's own object, so a label without one, or a
// missing label, simply shows no effect.
void PlayEffect(const sk::Ref<sk::Text>& t) {
    if (t)
        if (auto* ps = t->gameObject().GetComponentInChildren<sk::ParticleSystem>(true)) ps->Play();
}
}  // namespace

FBscript::FBscript() {
    OfferCall("LancementFB", &FBscript::LancementFB);
    OfferCall("ConnectFB", &FBscript::ConnectFB);
    OfferCall("FacebookShare", &FBscript::FacebookShare);
    OfferCall("LoadImageFromDisk", &FBscript::LoadImageFromDisk);
    OfferCall("LancerFB", &FBscript::LancerFB);
}

SocialClient* FBscript::Client() const { return SocialClientOf(world()); }

// The cached reference is tried first, then the singleton, then a search of the world. The result
// can still be null, so callers test it.
GestionGame* FBscript::Game() {
    if (!Gestion) Gestion.Reset(GestionGame::Instance());
    if (!Gestion) Gestion.Reset(world().FindObjectOfType<GestionGame>(true));
    return Gestion.get();
}

Menu* FBscript::TheMenu() {
    if (!menu) menu.Reset(world().FindObjectOfType<Menu>(true));
    return menu.get();
}

// The first instance to wake sets awake_. A later one finds it, marks itself discarded_ and
// returns before Init; its Start and Update then do nothing.
void FBscript::Awake() {
    // The copy a reloaded menu brings goes with its object; it must not touch the menu meanwhile.
    for (FBscript* other : world().FindObjectsOfType<FBscript>(true))
        if (other != this && other->Alive() && other->awake_) {
            discarded_ = true;
            return;
        }
    awake_ = true;
    if (SocialClient* c = Client()) c->Init(nullptr, nullptr);
}

void FBscript::Start() {
    if (!discarded_) LoadImageFromDisk();
}

bool FBscript::IsLoggedIn() const {
    SocialClient* c = Client();
    return c && c->IsLoggedIn();
}

// The picture sits beside the settings file: a store at "data/settings.db" gives "data/me.png". A
// bare "settings.db" has an empty parent path, which becomes "." and gives "./me.png", as does a
// world without a store.
std::string FBscript::PicturePath() const {
    std::string folder = ".";
    if (auto* store = world().Get<sk::SettingsStore>(); store && !store->path().empty())
        folder = std::filesystem::path(store->path()).parent_path().string();
    if (folder.empty()) folder = ".";
    return folder + "/me.png";
}

// Goes on from whatever stage the client has reached: not initialised, it initialises first and
// logs in from the callback; initialised but logged out, it logs in at once; logged in, it does
// nothing.
void FBscript::LancementFB() {
    SocialClient* c = Client();
    if (!c) return;
    if (!c->IsInitialized()) {
        sk::Ref<FBscript> self(this);
        c->Init(
            [self] {
                if (self && self->Client() && self->Client()->IsInitialized()) self->ConnectFB();
            },
            [self](bool shown) {
                // False freezes game time, and true sets the scale to 1 whatever it was before.
                if (self) self->world().time().SetTimeScale(shown ? 1.0f : 0.0f);
            });
    } else if (!c->IsLoggedIn()) {
        ConnectFB();
    }
}

void FBscript::ConnectFB() {
    SocialClient* c = Client();
    if (!c) return;
    sk::Ref<FBscript> self(this);
    c->LogInWithReadPermissions({"public_profile"}, [self](bool loggedIn) {
        if (self) self->OnLogin(loggedIn);
    });
}

// Both the callback's flag and the client's own state must say logged in, otherwise the badge
// shows the disconnected state. The connected state is set without waiting for the outcome of
// either request.
void FBscript::OnLogin(bool loggedIn) {
    SocialClient* c = Client();
    if (loggedIn && c && c->IsLoggedIn()) {
        sk::Ref<FBscript> self(this);
        c->GraphRequest(kNameRequest, [self](const SocialGraphResult& r) {
            if (self) self->OnName(r);
        });
        c->GraphRequest(kPictureRequest, [self](const SocialGraphResult& r) {
            if (self) self->OnPicture(r);
        });
        ShowState(true);
    } else {
        ShowState(false);
    }
}

void FBscript::ShowState(bool connected) {
    if (!EtatConnection) return;
    EtatConnection->text = connected ? "Connected" : "Disconnected";
    EtatConnection->color = connected ? clrConnected : clrDiconnected;
}

// The lookups by name run only when the active scene's handle differs from the last one seen, not
// on every frame.
void FBscript::Update() {
    if (discarded_) return;
    const int scene = world().scenes().GetActiveScene().handle;
    if (scene == sceneSeen_) return;
    sceneSeen_ = scene;
    Rebind();
}

void FBscript::Rebind() {
    // True only when an empty reference has just been filled. A widget that is still bound gives
    // false, so its present content is not overwritten below.
    auto text = [this](sk::Ref<sk::Text>& ref, const char* name) {
        if (ref) return false;
        if (sk::GameObject* o = world().Find(name)) ref.Reset(o->GetComponent<sk::Text>());
        return static_cast<bool>(ref);
    };
    const bool newName = text(nameUser, "nameUser");
    const bool newState = text(EtatConnection, "EtatConnection");
    bool newImage = false;
    if (!ImgProfil)
        if (sk::GameObject* o = world().Find("ImgProfil")) {
            ImgProfil.Reset(o->GetComponent<sk::Image>());
            newImage = static_cast<bool>(ImgProfil);
        }
    if (newName && Game()) nameUser->text = Game()->NomJoueur;
    if (newState) ShowState(IsLoggedIn());
    if (newImage) {
        // Bytes already loaded from disk win; the game state's copy is used only when img is
        // empty.
        if (img.empty() && Game()) img = Game()->PhotoProfil;
        ShowFromBytes();
    }
}

// An answer with an error changes nothing. One without a "name" entry counts as an empty name,
// which is both shown and handed to the game state.
void FBscript::OnName(const SocialGraphResult& r) {
    if (!r.error.empty()) return;
    auto it = r.result.find("name");
    const std::string name = it == r.result.end() ? std::string() : it->second;
    if (nameUser) nameUser->text = name;
    if (GestionGame* g = Game()) g->Nameplayer(name);
}

// Shows the picture first and stores it afterwards, so a failed encode still leaves it on screen
// while the file and PhotoProfil keep their earlier content.
void FBscript::OnPicture(const SocialGraphResult& r) {
    if (!r.error.empty() || !r.texture || r.texture->empty()) return;
    ShowPicture(*r.texture);
    std::vector<uint8_t> bytes;
    std::string err;
    if (!sk::PngCodec::Encode(r.texture->Region(0, 0, 256, 256), bytes, err)) return;
    SaveImage(PicturePath(), bytes);
    if (GestionGame* g = Game()) g->PhotoProfil = bytes;
}

void FBscript::ShowPicture(const sk::Picture& pic) {
    if (!ImgProfil) return;
    // A picture is named after its pixels: a new picture never reuses a texture drawn for an
    // older one, and showing the same one again adds nothing.
    sk::Picture cut = pic.Region(0, 0, 256, 256);
    uint64_t h = 1469598103934665603ull;
    // Each byte is xored in and the product wraps modulo 2^64, so both the values and their order
    // shape the name. Equal pixels give an equal name.
    for (uint8_t b : cut.pixels) h = (h ^ b) * 1099511628211ull;
    const std::string name = "profile/me-" + std::to_string(h);
    // The lambda keeps its own copy of the cut, because the generator may call it after this
    // method has returned.
    sk::PictureGenerator::Register(name, [cut] { return cut; });
    ImgProfil->sprite.name = name;
}

void FBscript::SaveImage(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    // With an error code passed in, a failure here does not throw; it shows up when the file
    // cannot be opened below.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An empty file is a success with zero bytes, which is different from nullopt.
std::optional<std::vector<uint8_t>> FBscript::LoadImage(const std::string& path) {
    std::error_code ec;
    const auto p = std::filesystem::path(path);
    const auto folder = p.parent_path();
    // A bare file name has no parent path; it is relative to the working directory and skips the
    // folder check.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) return std::nullopt;
    if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// A missing file leaves img untouched, while a file that exists but cannot be read empties it, and
// ShowFromBytes then returns at once.
void FBscript::LoadImageFromDisk() {
    std::error_code ec;
    const std::string path = PicturePath();
    if (!std::filesystem::exists(path, ec)) return;
    auto bytes = LoadImage(path);
    img = bytes ? *bytes : std::vector<uint8_t>{};
    ShowFromBytes();
}

void FBscript::LancerFB() { LoadImageFromDisk(); }

void FBscript::ShowFromBytes() {
    if (img.empty()) return;
    sk::Picture pic;
    std::string err;
    // Bytes that do not decode leave the picture shown as it was.
    if (!sk::PngCodec::Decode(img.data(), img.size(), pic, err) || pic.empty()) return;
    ShowPicture(pic);
    // Reached only after a successful decode, so damaged bytes from disk do not replace the game
    // state's picture.
    if (GestionGame* g = Game()) g->PhotoProfil = img;
}

void FBscript::FacebookShare() {
    SocialClient* c = Client();
    if (!c) return;
    sk::Ref<FBscript> self(this);
    c->ShareLink(storeLink, kShareTitle, kShareDescription, sharePicture, [self](const SocialShareResult& r) {
        if (self) self->OnShare(r);
    });
}

void FBscript::OnShare(const SocialShareResult& r) {
    if (r.cancelled || !r.error.empty() || !r.postId.empty()) return;
    GestionGame* g = Game();
    if (!g) return;
    g->PieceTotal += 100;
    g->nb_essai += 2;   // a gift: past the attempts cap
    g->CubeMagic += 1;
    // The menu and each of its labels may be absent; the counters above are raised either way.
    if (Menu* m = TheMenu()) {
        if (m->TxtQuantiteCubeM) m->TxtQuantiteCubeM->text = std::to_string(g->CubeMagic);
        if (m->TxtNbEssai) m->TxtNbEssai->text = std::to_string(g->nb_essai);
        if (m->TxtPieces) m->TxtPieces->text = std::to_string(g->PieceTotal);
    }
    // Called after all three counters have been raised, so that it sees the new totals.
    g->SauvegardeBooster();
    if (Menu* m = TheMenu()) {
        PlayEffect(m->TxtQuantiteCubeM);
        PlayEffect(m->TxtPieces);
    }
}

}  // namespace skarvel

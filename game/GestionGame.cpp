#include "game/GestionGame.h"
#include "game/RunStartListener.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/NbEssai.h"
#include "levels/LevelGame.h"

namespace skarvel {

sk::Ref<GestionGame> GestionGame::instance;

namespace {

// The inventory keys, in the order the save compares them.
constexpr const char* kKeyLevel = "Level";
constexpr const char* kKeyKeys = "Keys";
constexpr const char* kKeyPieces = "Pieces";
constexpr const char* kKeyTurbo = "Turbo";
constexpr const char* kKeyLife = "Life";
constexpr const char* kKeyMagnet = "Magnet";
constexpr const char* kKeyFinder = "Finder";
constexpr const char* kKeyCubeMagic = "CubeMagic";
constexpr const char* kKeyNbEssai = "NbEssai";
constexpr const char* kKeyNomPlayer = "NomPlayer";
constexpr const char* kKeyNumeroPlayer = "NumeroPlayer";
constexpr const char* kKeyPersonnage = "Personnage";
constexpr const char* kKeyBoxWelcome = "BoxWelcome";

}  // namespace

GestionGame::GestionGame() {
    OfferCall("ActualiseMenu", &GestionGame::ActualiseMenu);
    OfferCall("ResetKeysAdded", &GestionGame::ResetKeysAdded);
    // Entry points of user-interface events.
    OfferCall("ChoixDuPersonnage", &GestionGame::ChoixDuPersonnage);
    OfferCall("RecompenseRateGame", &GestionGame::RecompenseRateGame);
    OfferCall("CheckVolume", &GestionGame::CheckVolume);
    OfferCall("ActualiseAfterBack", &GestionGame::ActualiseAfterBack);
}

GestionGame::~GestionGame() = default;

namespace {
// The surviving state of every world in this process: one in the game, one per game when several
// run side by side (two racers in one test process).
std::vector<sk::Ref<GestionGame>>& Survivors() {
    static std::vector<sk::Ref<GestionGame>> all;
    return all;
}
}  // namespace

GestionGame* GestionGame::Instance() {
    // The state of the world that is running its frame, so that each game finds its own.
    for (auto& s : Survivors())
        if (s && s->world().inFrame()) return s.get();
    return instance.get();
}

GestionGame* GestionGame::Instance(const sk::World& world) {
    for (auto& s : Survivors())
        if (s && &s->world() == &world) return s.get();
    return world.FindObjectOfType<GestionGame>(true);
}

sk::SettingsStore& GestionGame::store() {
    if (auto* s = world().Get<sk::SettingsStore>()) return *s;
    if (!fallbackStore_) {
        fallbackStore_ = std::make_unique<sk::SettingsStore>();
        fallbackStore_->OpenInMemory();
    }
    return *fallbackStore_;
}

// ---------------------------------------------------------------------------------------------
// Creation and start-up

void GestionGame::Awake() {
    // A copy in a menu scene loaded again is discarded: the surviving one keeps the state.
    for (GestionGame* other : world().FindObjectsOfType<GestionGame>(true)) {
        if (other != this && other->Alive() && other->awokeAsInstance_) {
            // Switched off at once as well, so the copy's companions (music, countdown, jobs)
            // never start before the object is gone at the end of the frame.
            gameObject().SetActive(false);
            world().Destroy(&gameObject());
            return;
        }
    }
    awokeAsInstance_ = true;
    instance.Reset(this);
    std::erase_if(Survivors(), [](const sk::Ref<GestionGame>& s) { return !s; });
    Survivors().emplace_back(this);
    if (!gameObject().transform.parent()) world().DontDestroyOnLoad(&gameObject());
    nbEssaiGO.Reset(GetComponent<NbEssai>());
    // The saved progress is in the fields before any component of the menu starts: the refill
    // countdown reports a refill that fell due while the game was closed in its own Start, and
    // whatever order the components are listed in, that refill must add to the stored attempts
    // rather than to an empty stock that would then be saved over them.
    try {
        LoadSauvegarde();
        Index_joueur = store().GetInt(kKeyPersonnage);   // the menu's character picker shows it in its Start
    } catch (const std::exception&) {
        // Start loads again and keeps going; a broken collaborator must not stop the game here.
    }
}

void GestionGame::Start() {
    if (!awokeAsInstance_) return;
    try {
        Multijoueur = false;
        indexLevel = 0;
        indexPersonnageDebloquer = 0;
        ListEtage();
        ActualiseMenu();
    } catch (const std::exception&) {
        // A broken collaborator must not keep the game from starting.
    }
    try {
        const std::string stored = store().GetString(kKeyNomPlayer);
        // Until the player gives a name they race as "Player" and the number of this save. The
        // name itself is never stored, so the prompt still asks for one.
        NomJoueur = !stored.empty() ? stored : "Player" + std::to_string(NumeroJoueur());
        // The seeded stream used to draw the name here: it still takes that draw, so a seeded
        // run plays out as it always has.
        if (stored.empty()) static_cast<void>(random().Range(1000, 10000));
    } catch (const std::exception&) {
    }
    if (indexLevel == 15 || indexLevel == 30 || indexLevel == 45) StartCoroutine(RatePrompt());
}

void GestionGame::OnDestroy() {
    if (instance == this) instance.Reset();
}

void GestionGame::ListEtage() {
    for (int i = 0; i < static_cast<int>(All_etages.size()); ++i)
        All_etages[i].Nom = static_cast<char16_t>(u'A' + i);
}

sk::Sequence GestionGame::RatePrompt() {
    co_await sk::WaitForSeconds{3.0f};
    ShowRatePrompt();
}

// ---------------------------------------------------------------------------------------------
// Inventory and saving

void GestionGame::LoadSauvegarde() {
    auto& s = store();
    indexLevel = s.GetInt(kKeyLevel);
    Keys = s.GetInt(kKeyKeys);
    PieceTotal = s.GetInt(kKeyPieces);
    Turbo = s.GetInt(kKeyTurbo);
    CristalDeVie = s.GetInt(kKeyLife);
    Magnet = s.GetInt(kKeyMagnet);
    Finder = s.GetInt(kKeyFinder);
    CubeMagic = s.GetInt(kKeyCubeMagic);
    nb_essai = s.GetInt(kKeyNbEssai);
    GradeFromKeys();
}

void GestionGame::SauvegardeGame(bool /*sauvEtoile*/, bool sauvBoosters, bool sauvLevel) {
    auto& s = store();
    struct Entry {
        const char* key;
        int value;
    };
    const Entry entries[] = {{kKeyKeys, Keys},     {kKeyPieces, PieceTotal}, {kKeyTurbo, Turbo},
                             {kKeyLife, CristalDeVie}, {kKeyMagnet, Magnet}, {kKeyFinder, Finder},
                             {kKeyCubeMagic, CubeMagic}};
    int stored[std::size(entries)];
    for (size_t i = 0; i < std::size(entries); ++i) stored[i] = s.GetInt(entries[i].key);
    if (sauvLevel) s.SetInt(kKeyLevel, indexLevel);
    if (sauvBoosters)
        for (size_t i = 0; i < std::size(entries); ++i)
            if (entries[i].value != stored[i]) s.SetInt(entries[i].key, entries[i].value);
    SaveJobs();
    s.Save();
}

void GestionGame::SauvegardeBooster() {
    auto& s = store();
    s.SetInt(kKeyPieces, PieceTotal);
    s.SetInt(kKeyTurbo, Turbo);
    s.SetInt(kKeyLife, CristalDeVie);
    s.SetInt(kKeyMagnet, Magnet);
    s.SetInt(kKeyFinder, Finder);
    s.SetInt(kKeyCubeMagic, CubeMagic);
    s.SetInt(kKeyNbEssai, nb_essai);
    s.Save();
}

void GestionGame::AddPieces(int _piece) {
    PieceTotal += _piece;
    SauvegardeGame(false, true, false);
}

void GestionGame::RemovePieces(int count) {
    PieceTotal = std::max(0, PieceTotal - count);
    store().SetInt(kKeyPieces, PieceTotal);
    store().Save();
}

void GestionGame::ActualiseMagnet(int count) {
    Magnet = std::max(0, Magnet + count);
    SauvegardeBooster();
}

void GestionGame::ActualiseTurbo(int count) {
    Turbo = std::max(0, Turbo + count);
    SauvegardeBooster();
}

void GestionGame::ActualiseFind(int count) {
    Finder = std::max(0, Finder + count);
    SauvegardeBooster();
}

void GestionGame::ActualiseCubeMagic(int count) {
    CubeMagic = std::max(0, CubeMagic + count);
    SauvegardeBooster();
}

// Release timers are never cancelled: the first one due frees the lock, so several changes in a
// burst (a double tap on a reward) count once.
void GestionGame::AddKeys(int keys) {
    if (!KeysAdded) {
        KeysAdded = true;
        Keys += keys;
        SaveKeys();
    }
    StartCoroutine(KeysReleaseTimer());
}

void GestionGame::RemoveKeys(int keys) {
    if (Keys == 0) return;
    if (Keys > 0 && !KeysAdded) {
        KeysAdded = true;
        Keys -= keys;
        SaveKeys();
    }
    StartCoroutine(KeysReleaseTimer());
}

void GestionGame::SaveKeys() {
    if (Keys <= 0) Keys = 0;
    store().SetInt(kKeyKeys, Keys);
    store().Save();
}

void GestionGame::ResetKeysAdded() { KeysAdded = false; }

sk::Sequence GestionGame::KeysReleaseTimer() {
    co_await sk::WaitForSeconds{3.0f};
    ResetKeysAdded();
}

void GestionGame::RetraitNbEssai() {
    if (nb_essai <= 0) return;
    if (nb_essai == maxNb_essai) {
        if (!nbEssaiGO) nbEssaiGO.Reset(world().FindObjectOfType<NbEssai>(true));
        if (nbEssaiGO) nbEssaiGO->LancerTimer();
    }
    nb_essai -= 1;
    store().SetInt(kKeyNbEssai, nb_essai);
    store().Save();
    ShowAttemptsOnMenu();
}

void GestionGame::AjoutNbEssai(int count) {
    // Gifts may carry the stock past the cap; at or above it nothing more is given.
    if (nb_essai < maxNb_essai) nb_essai += count + 1;
    RefillIndicator(nb_essai < maxNb_essai, nb_essai == maxNb_essai);
    store().SetInt(kKeyNbEssai, nb_essai);
    store().Save();
    ShowAttemptsOnMenu();
    PlayAttemptEffects();
    PlayAttemptClip();
    ShowAttemptsInLevel();
}

// ---------------------------------------------------------------------------------------------
// Scene flow

void GestionGame::LoadStage(bool retraitNbEssai) {
    // After a win the next-level button works even without attempts left.
    if (nb_essai > 0 || PlayerWinner) {
        if (Actuel_Level && Actuel_Level->isComingSoon) {
            LoadMenu(false, true);
            return;
        }
        NotifyRunStarting();
        if (retraitNbEssai) RetraitNbEssai();
        UpdateSelectionMaxLevel();
        playingMaxLevel = Actuel_Level && SelectionMaxLevel() == Actuel_Level->Level;
        UseMagicCube();
        StartCoroutine(LoadLevelScene());
    } else {
        PlayDenied();
    }
}

void GestionGame::ReplayStage() {
    if (nb_essai <= 0) return;
    NotifyRunStarting();
    DestroyLevelRoot();
    RetraitNbEssai();
    // Recomputed as a first start does: once the replayed level has been won it is no longer the
    // furthest one, so winning it again must not unlock a second level.
    UpdateSelectionMaxLevel();
    playingMaxLevel = Actuel_Level && SelectionMaxLevel() == Actuel_Level->Level;
    UseMagicCube();
    StartCoroutine(LoadLevelScene());
}

void GestionGame::NotifyRunStarting() {
    if (Multijoueur || !Actuel_Level) return;
    if (auto* listener = world().Get<RunStartListener>()) listener->OnRunStarting(Actuel_Level->Level);
}

void GestionGame::UseMagicCube() {
    if (!stageCubeMagic) return;
    CubeMagic -= 1;
    if (CubeMagic < 0) {
        CubeMagic = 0;
        stageCubeMagic = false;
    }
    SauvegardeBooster();
}

sk::Sequence GestionGame::LoadLevelScene() {
    // A broken level scene is a data fault: the scene manager's failure report names its file,
    // object and field and takes the player back to the menu.
    levelLoad = world().scenes().LoadSceneAsync("MainGame", sk::LoadSceneMode::Single);
    ShowLoadScreen(true);
    co_await sk::NextFrame{};
    HideBanner();
}

void GestionGame::LoadMenu(bool /*etageUp*/, bool destroyPrefabLvl) {
    GamePlaying = false;
    if (destroyPrefabLvl) DestroyLevelRoot();
    world().scenes().LoadScene("Menu", sk::LoadSceneMode::Single);
    ActualiseAfterBack();
}

void GestionGame::GameOver(int _piece, int _vie) {
    ShowLoadScreen(false);
    GamePlaying = false;
    Piece_RecolterEnjeu = _piece;
    viePlayerAfterStage = _vie;
    PlayerWinner = false;
    world().scenes().LoadScene(Multijoueur ? "Room" : "FinishLevel", sk::LoadSceneMode::Single);
    DestroyLevelRoot();
    world().time().SetTimeScale(1.0f);
}

void GestionGame::AfficherFinish(int _piece, int _vie, bool cleanLife, bool cleanTime) {
    ShowLoadScreen(false);
    GamePlaying = false;
    DestroyLevelRoot();
    CleanLife = cleanLife;
    CleanTime = cleanTime;
    Piece_RecolterEnjeu = _piece;
    viePlayerAfterStage = _vie;
    if (playingMaxLevel) indexLevel += 1;
    SauvegardeGame(false, true, true);
    if (!Multijoueur) PlayerWinner = true;
    world().scenes().LoadScene("FinishLevel", sk::LoadSceneMode::Single);
}

void GestionGame::ChoixDuPersonnage() { world().scenes().LoadScene("ChoixPersonnage", sk::LoadSceneMode::Single); }

void GestionGame::ActualiseAfterBack() {
    try {
        Invoke("ActualiseMenu", 0.5f);
    } catch (const std::exception&) {
    }
}

void GestionGame::DestroyLevelRoot() {
    if (sk::GameObject* root = world().FindWithTag("Level")) world().Destroy(root);
}

// The menu refresh: saved progress into the fields, the fields onto the menu.
void GestionGame::ActualiseMenu() {
    LoadSauvegarde();
    RefreshMenuLinks();
    RefreshMenuCounters();
    stageCubeMagic = false;
    PlayerWinner = false;
    StartWelcome();
    indexPersonnageDebloquer = indexLevel > kSecondRunnerAfter ? 1 : 0;
    Index_joueur = store().GetInt(kKeyPersonnage);
    HideBanner();
}

// ---------------------------------------------------------------------------------------------
// Other

int GestionGame::NumeroJoueur() {
    auto& s = store();
    if (s.HasKey(kKeyNumeroPlayer)) {
        const int stored = s.GetInt(kKeyNumeroPlayer);
        if (stored >= 1000 && stored <= 9999) return stored;
    }
    // Drawn once per save from the machine, not the game's seeded stream: every device running the
    // same seed would otherwise race under the same name, and seeded runs keep their draws.
    std::random_device device;
    const int drawn = std::uniform_int_distribution<int>(1000, 9999)(device);
    s.SetInt(kKeyNumeroPlayer, drawn);   // written with the next save, at the latest on closing
    return drawn;
}

bool GestionGame::NameChosen() { return !store().GetString(kKeyNomPlayer).empty(); }

void GestionGame::Nameplayer(const std::string& name) {
    NomJoueur = name;
    store().SetString(kKeyNomPlayer, name);
    store().Save();
}

void GestionGame::RecompenseRateGame() {
    if (!RateRewardClaimed()) return;
    CristalDeVie += 2;
    Finder = std::max(0, Finder + 2);
    SauvegardeBooster();
    Magnet = std::max(0, Magnet + 2);
    SauvegardeBooster();
    RateRewardEffects();
    ActualiseAfterBack();
}

sk::Sequence GestionGame::WelcomeBox(sk::Ref<sk::GameObject> panel) {
    co_await sk::WaitForSeconds{5.0f};
    PlayPanelOut(panel);
    co_await sk::WaitForSeconds{2.0f};
    store().SetInt(kKeyBoxWelcome, 1);   // flushed by the gift's own saves
    GiveWelcomeBox();
    if (panel) world().Destroy(panel.get());
}

}  // namespace skarvel

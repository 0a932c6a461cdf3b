/*
 * Carries one device's share of an online race from the room's start signal to the result screen.
 * Property updates from the room reach a listener, which applies the master client's start rule
 * and refreshes the standings; the expiry of the room countdown makes it spawn the local
 * character. Lancement then opens the per-frame work, and Update drives the clock, the HUD
 * counters and the star goal. GestionGame is the shared state that takes over lives, place and
 * winner flag. StopGame publishes the outcome first, waits 1.5 s, then settles the place, clears
 * the network objects and opens the result, and that order must hold.
 */
#include "multiplayer/GestionneurMultiplayer.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "hazards/_SpwanA.h"
#include "items/GestionneurBonus.h"
#include "levels/GestionAnim.h"
#include "multiplayer/PersonnageMultiplayer.h"
#include "multiplayer/RaceStandings.h"
#include "player/AnimationIcon.h"
#include "player/Deplacement.h"
#include "player/GestionneurBooster.h"
#include "player/LevelManagerLinks.h"
#include "services/GestionSon.h"
#include "services/GestionneurMusique.h"
#include "services/ads/AdvertisingService.h"
#include "services/network/NetworkCallbacks.h"
#include "services/network/NetworkService.h"
#include "stage/GestionCamera.h"

namespace skarvel {

namespace {
// These two keys must stay spelled exactly as PLAYER_LOADED_LEVEL and PLAYER_LIVES in
// GameConstantes, since the start rule compares raw strings.
constexpr const char* kLoaded = "PlayerLoadedLevel";
constexpr const char* kLives = "PlayerLives";
constexpr sk::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr sk::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Rounds down, so 9.9 s reads "9" and the last second before the end already reads "0".
std::string Whole(float seconds) { return std::to_string(static_cast<int>(std::floor(seconds))); }

// The HUD helpers skip a label or image that is not set, so a scene may leave out counters without
// the race code checking for each one.
void SetText(const sk::Ref<sk::Text>& t, const std::string& s) {
    if (t) t->text = s;
}
void SetColor(const sk::Ref<sk::Text>& t, const sk::Color& c) {
    if (t) t->color = c;
}
void SetColor(const sk::Ref<sk::Image>& i, const sk::Color& c) {
    if (i) i->color = c;
}

// True for the four modes with a star goal, timed or not; Update uses it to decide whether
// CheckStage runs at all.
bool IsStarLevel(const ParametreLevels& l) { return l.stars || l.CR_Stars || l.PA_Stars || l.CR_PA_Stars; }
}  // namespace

// Hears the room for as long as the manager lives: the start rule and the room countdown.
struct GestionneurMultiplayer::RaceListener : sk::net::NetworkCallbacks {
    // Registration is tied to the object's lifetime: the constructor adds it to the network
    // service and the destructor removes it, so holding or resetting listener_ is all the manager
    // has to do.
    RaceListener(GestionneurMultiplayer& owner, sk::net::NetworkService& net) : owner(owner), net(net) {
        net.AddCallbacks(this);
    }
    ~RaceListener() override { net.RemoveCallbacks(this); }
    // The start rule looks only at the keys that changed, while the standings are captured again
    // on each update, whichever player or key it was about.
    void OnPlayerPropertiesUpdate(const sk::net::NetPlayer&, const std::vector<std::string>& keys) override {
        owner.ExaminePlayerProperties(keys);
        owner.CaptureStandings();
    }
    void OnCountdownExpired() override { owner.SpawnPlayer(); }
    GestionneurMultiplayer& owner;
    sk::net::NetworkService& net;
};

// Binds text names to methods so they can be called by name. The strings are what callers use, so
// renaming a method here without keeping its string would break those calls.
GestionneurMultiplayer::GestionneurMultiplayer() {
    OfferCall("SpawnStars", &GestionneurMultiplayer::SpawnStars);
    OfferCall("Lancement", &GestionneurMultiplayer::Lancement);
    OfferCall("SpawnPlayer", &GestionneurMultiplayer::SpawnPlayer);
    OfferCall("MessageDefis", &GestionneurMultiplayer::MessageDefis);
    OfferCall("MasqueInfo", &GestionneurMultiplayer::MasqueInfo);
    OfferCall("AfficheFinish", &GestionneurMultiplayer::AfficheFinish);
    OfferCall("AbandonnerGame", &GestionneurMultiplayer::AbandonnerGame);
}

// Defined here and not in the header because the unique_ptr needs the full RaceListener type to
// delete it, and the header only declares that type.
GestionneurMultiplayer::~GestionneurMultiplayer() = default;

sk::net::NetworkService* GestionneurMultiplayer::Net() const { return world().Get<sk::net::NetworkService>(); }

bool GestionneurMultiplayer::IsMasterClient() const {
    auto* net = Net();
    return net && net->IsMasterClient();
}

// Returns 0 without a network service, which makes the star count in SpawnStars zero as well.
int GestionneurMultiplayer::RoomSize() const {
    auto* net = Net();
    return net ? static_cast<int>(net->Players().size()) : 0;
}

void GestionneurMultiplayer::FindCollaborators() { FindLevelManagerLinks(*this, world()); }

void GestionneurMultiplayer::Awake() { FindCollaborators(); }

// Prepares the shared game state before the launch. The collaborators are looked up first because
// the lines below read GestionneurGame and the camera, and the outcome is reset last, once the
// listener is in place to hear the room.
void GestionneurMultiplayer::Start() {
    FindCollaborators();
    if (AdvertisingService* ads = Ads(world()); ads && ads->IsBannerOnScreen()) ads->HideBanner();
    GestionGame* g = GestionneurGame.get();
    if (GestionneurCameraEtautres && g && g->Actuel_Level) GestionneurCameraEtautres->GetParametreStage(g->Actuel_Level);
    StarsRecolter = 0;
    if (g) {
        // The game state may still hold the previous result, so place, keys, winner and abandon
        // flags return to neutral; the two clean flags start true and are only lost during play.
        g->positionFinishMulti = 0;
        g->KeysWin = 0;
        g->PlayerWinner = false;
        g->Abandonner = false;
        g->CleanLife = true;
        g->CleanTime = true;
    }
    if (auto* net = Net()) {
        net->SetCountdownDuration(countdownSeconds);
        // The guard keeps a second Start from registering another listener, which would run the
        // start rule and the spawn twice.
        if (!listener_) listener_ = std::make_unique<RaceListener>(*this, *net);
    }
    ResetOutcome();
}

// --- outcome

void GestionneurMultiplayer::ResetOutcome() {
    // The local standings are cleared even outside a room; only the published properties below
    // need one.
    if (RaceStandings* s = RaceStandings::Of(world())) s->Reset();
    auto* net = Net();
    if (!net || !net->InRoom()) return;
    // A room raced in before still holds the last race's outcome: a new race starts from nothing.
    sk::net::Properties fresh = {{RaceStandings::kFinishAt, -1.0f},
                                 {RaceStandings::kOutAt, -1.0f},
                                 {RaceStandings::kDistance, -1.0f},
                                 {RaceStandings::kRaceTime, -1.0f},
                                 {RaceStandings::kKeysWon, RaceStandings::kKeysUnknown},
                                 {"Stars", 0},
                                 {"Pomme", 0},
                                 {"Banane", 0},
                                 {"Vie", vie}};
    // PlayerOut is written back to false only if the player already carries it, so a racer who was
    // never out does not gain the property.
    const auto& mine = net->LocalPlayer().properties;
    if (auto it = mine.find("PlayerOut"); it != mine.end()) fresh["PlayerOut"] = false;
    net->SetLocalPlayerProperties(fresh);
}

// Refreshes the standings only while they are open. Once they are over, late property updates,
// such as a new race's reset values, cannot change the result.
void GestionneurMultiplayer::CaptureStandings() {
    RaceStandings* s = RaceStandings::Of(world());
    auto* net = Net();
    if (s && net && !s->over()) s->Capture(*net);
}

// launchedAt_ stays at -1 until Lancement, so a racer who ends before the launch is recorded with
// 0 seconds.
float GestionneurMultiplayer::RaceSeconds() const {
    if (launchedAt_ < 0.0) return 0.0f;
    return static_cast<float>(world().time().time - launchedAt_);
}

// Looks at the object named PointArriver and at those tagged Finish, skips inactive ones and keeps
// the smallest distance: flags 12 and 7 units away give 7. A flag found both ways is measured
// twice without changing the minimum. The -1 start value also means "none found", and it is the
// result when there is no local character.
float GestionneurMultiplayer::DistanceToFlag() const {
    if (!player) return -1.0f;
    const glm::vec3 at = player->transform.position();
    float best = -1.0f;
    auto consider = [&](const sk::GameObject* flag) {
        if (!flag || !flag->activeInHierarchy()) return;
        const float d = glm::length(flag->transform.position() - at);
        if (best < 0.0f || d < best) best = d;
    };
    consider(world().Find("PointArriver"));
    for (const sk::GameObject* f : world().FindGameObjectsWithTag("Finish")) consider(f);
    return best;
}

// RecordFinish and RecordOut share timeRecorded_, so the first outcome stands: a racer who has
// finished cannot later be marked out, nor the reverse. The distance is set to 0 because the goal
// was reached.
void GestionneurMultiplayer::RecordFinish() {
    auto* net = Net();
    if (!net || timeRecorded_) return;
    timeRecorded_ = true;
    net->SetLocalPlayerProperties({{RaceStandings::kFinishAt, static_cast<float>(net->Time())},
                                   {RaceStandings::kRaceTime, RaceSeconds()},
                                   {RaceStandings::kDistance, 0.0f}});
}

// Publishes no distance, unlike a finish; the value from ResetOutcome stays at -1 for a racer who
// is out.
void GestionneurMultiplayer::RecordOut() {
    auto* net = Net();
    if (!net || timeRecorded_) return;
    timeRecorded_ = true;
    net->SetLocalPlayerProperties({{RaceStandings::kOutAt, static_cast<float>(net->Time())},
                                   {RaceStandings::kRaceTime, RaceSeconds()}});
}

// Publishes what is still missing when the race ends. A racer who finished earlier keeps its time
// and distance and only adds its keys, while one still running adds its distance to the flag.
void GestionneurMultiplayer::RecordEnd() {
    auto* net = Net();
    GestionGame* g = GestionneurGame.get();
    if (!net || !g) return;
    sk::net::Properties props;
    const bool out = g->Abandonner;
    // A racer still running when the race ended is ranked by where it stood.
    if (!timeRecorded_ && !out) props[RaceStandings::kDistance] = DistanceToFlag();
    // Set even when no time was published, so a contact arriving after the end can no longer
    // record a finish or an exit.
    timeRecorded_ = true;
    // A racer who is out publishes -1, the one key it pays; the others publish the keys the game
    // state granted.
    props[RaceStandings::kKeysWon] = out ? -1 : g->KeysWin;
    net->SetLocalPlayerProperties(props);
    CaptureStandings();
}

// Turns the published outcomes into the local player's place. It captures directly and only then
// closes, because CaptureStandings no longer updates standings that are over.
void GestionneurMultiplayer::SettlePlace() {
    GestionGame* g = GestionneurGame.get();
    RaceStandings* s = RaceStandings::Of(world());
    auto* net = Net();
    if (!g || !s || !net) return;
    s->Capture(*net);
    s->Close();
    // The keys stay as the race's rule pays them; the place and the winner's title follow the race.
    const int place = s->PlaceOf(net->LocalPlayer().actorNumber);
    // A place of 0 or less leaves the earlier value alone. The winner flag needs first place and
    // no abandon, so a racer who gave up is not the winner even if ranked first.
    if (place > 0) g->positionFinishMulti = place;
    g->PlayerWinner = !g->Abandonner && place == 1;
}

// Dropping the listener here unregisters it from the network service, so no room event reaches a
// manager that is being destroyed.
void GestionneurMultiplayer::OnDestroy() { listener_.reset(); }

// --- start of the race

bool GestionneurMultiplayer::ExaminePlayerProperties(const std::vector<std::string>& changedKeys) {
    // Only the master client may write the start time; on the other devices the rule ends here and
    // returns false.
    auto* net = Net();
    if (!net || !net->IsMasterClient()) return false;
    bool loadedKey = false;
    for (const std::string& k : changedKeys) {
        // A lives change cancels the whole check even when the loaded key is in the same update,
        // so the order of the keys does not matter.
        if (k == kLives) return false;
        if (k == kLoaded) loadedKey = true;
    }
    if (!loadedKey) return false;
    const auto& players = net->Players();
    if (players.empty()) return false;
    for (const sk::net::NetPlayer& p : players) {
        auto it = p.properties.find(kLoaded);
        // A missing property, or one that is not a bool, counts as not loaded. With three players
        // of whom two have loaded, the function returns false and waits for the next update.
        const bool* loaded = it == p.properties.end() ? nullptr : std::get_if<bool>(&it->second);
        if (!loaded || !*loaded) return false;
    }
    return net->SetRoomProperties({{"StartTime", static_cast<float>(net->Time())}});
}

// Spawns the character chosen by Index_joueur at a random respawn point. It returns without
// spawning if the network, the bonus object, the points or a valid index is missing, so these must
// be ready before the countdown expires.
void GestionneurMultiplayer::SpawnPlayer() {
    FindCollaborators();
    auto* net = Net();
    if (!net) return;
    if (!GestionBonus) GestionBonus.Reset(world().FindObjectOfType<GestionneurBonus>(true));
    if (!GestionBonus || GestionBonus->RepawnsPlayer.empty()) return;
    GestionGame* g = GestionneurGame.get();
    if (!g || g->Index_joueur < 0 || g->Index_joueur >= static_cast<int>(g->personnage.size())) return;
    const auto& points = GestionBonus->RepawnsPlayer;
    sk::GameObject* point = points[random().Range(0, static_cast<int>(points.size()))].get();
    if (!point) return;
    net->Spawn(g->personnage[g->Index_joueur].name, point->transform.position(), glm::quat(1, 0, 0, 0));
    // The name tag is written on the copy once it exists (the character's own set-up).
}

// Opens the race on this device: music, controls, scenery, coins and clock, then the flags that
// let Update work. Lancer is the guard, so a repeated start call while the race is on changes
// nothing.
void GestionneurMultiplayer::Lancement() {
    if (Lancer) return;
    FindCollaborators();
    GestionGame* g = GestionneurGame.get();
    if (auto* music = world().FindObjectOfType<GestionneurMusique>(true)) music->PlaySonGame();
    Lancer = true;
    if (GestionneurCameraEtautres && GestionneurCameraEtautres->CanvasControl)
        GestionneurCameraEtautres->CanvasControl->SetActive(true);
    if (auto* depla = player ? player->GetComponent<Deplacement>() : nullptr)
        depla->variableJoystick.Reset(world().FindObjectOfType<sk::OnScreenJoystick>());
    if (GAnim) GAnim->PlayAnim();

    if (auto* bonus = world().FindObjectOfType<GestionneurBonus>(true)) GestionBonus.Reset(bonus);
    for (_SpwanA* spawner : world().FindObjectsOfType<_SpwanA>()) spawner->CarsSpawn();

    const ParametreLevels* lvl = LevelActuel ? LevelActuel.get() : (g ? g->Actuel_Level.get() : nullptr);
    // These effects belong to the whole room, so one device performs them: the master pays one key
    // for the race and starts the baskets, which would otherwise be started once per player.
    if (IsMasterClient()) {
        if (g) g->RemoveKeys(1);
        if (lvl && lvl->Panier && GestionBonus) GestionBonus->LancementPanier();
    }
    if (lvl && lvl->piecesLvl) StartCoroutine(Coins());
    if (lvl) {
        const bool showClock = lvl->CR_PA || lvl->CR_Stars || lvl->CR_PA_Stars;
        // The level's mode flags decide both the stars and the clock. A CR_Stars level keeps the
        // decompte given by the set-up, say 60, and shows "60" at once; a PA_Stars level has no
        // clock of its own, so decompte is replaced by decompteGeneral. Point_arriver rules out
        // stars and the early clock text.
        const bool stars = IsStarLevel(*lvl) && !lvl->Point_arriver;
        if (stars && IsMasterClient()) StartCoroutine(StarsAfterDelay());
        if (showClock && !lvl->Point_arriver && !lvl->stars) SetText(TxtDecompte, Whole(decompte));
        if (lvl->Point_arriver || lvl->stars || !showClock) decompte = decompteGeneral;
        SetText(TxtLevel, lvl->Level);
    }
    // From the next frame Update does its full work, and the race time is counted from here.
    // Decompte still waits for LancementChrono, so launching alone does not start the clock.
    PartieLancer = true;
    launchedAt_ = world().time().time;
    CaptureStandings();
    if (Boosters) Boosters->AfficheBooster();
    SetText(TxtVie, std::to_string(vie));
    if (g) {
        g->CleanLife = true;
        g->CleanTime = true;
        g->GamePlaying = true;
    }
}

sk::Sequence GestionneurMultiplayer::StarsAfterDelay() {
    co_await sk::WaitForSeconds{2.0f};
    SpawnStars();
}

// Places _NbStars stars for each player in the room: 5 per player with 3 players makes 15. The
// master check is repeated here because this can be called by name, and the role may have moved
// during the 2 s wait.
void GestionneurMultiplayer::SpawnStars() {
    auto* net = Net();
    GestionGame* g = GestionneurGame.get();
    const ParametreLevels* lvl = LevelActuel ? LevelActuel.get() : (g ? g->Actuel_Level.get() : nullptr);
    if (!net || !net->IsMasterClient() || !lvl || !StarsGO) return;
    if (!GestionBonus) GestionBonus.Reset(world().FindObjectOfType<GestionneurBonus>(true));
    if (!GestionBonus) return;
    std::vector<sk::GameObject*> fields;
    for (auto& f : GestionBonus->champsStars)
        if (f) fields.push_back(f.get());
    if (fields.empty()) return;
    const int count = lvl->_NbStars * RoomSize();
    const glm::quat tilt = glm::angleAxis(glm::radians(120.0f), glm::vec3(1, 0, 0));
    for (int i = 0; i < count; ++i) {
        sk::GameObject* field = fields[random().Range(0, static_cast<int>(fields.size()))];
        const glm::vec3 c = field->transform.position();
        const glm::vec3 s = field->transform.lossyScale();
        // Picks a point inside the field's box, using its world scale as its size and its centre
        // height: a field 10 wide centred at x = 4 gives x between -1 and 9. The field's rotation
        // is not taken into account.
        const glm::vec3 at{c.x + random().Range(-s.x / 2.0f, s.x / 2.0f), c.y, c.z + random().Range(-s.z / 2.0f, s.z / 2.0f)};
        // Counts only the stars the network accepted, so starsPlaced_ can be lower than count.
        if (net->SpawnRoomObject(StarsGO.name, at, tilt)) ++starsPlaced_;
    }
}

// Lays one row of 20 coins per point, 6 units apart along x, so a row starting at 0 ends at 114.
// Rows come 2 s apart after a first wait of 5 s.
sk::Sequence GestionneurMultiplayer::Coins() {
    co_await sk::WaitForSeconds{5.0f};
    GestionGame* g = GestionneurGame.get();
    const ParametreLevels* lvl = LevelActuel ? LevelActuel.get() : (g ? g->Actuel_Level.get() : nullptr);
    if (!lvl || !lvl->piecesLvl) co_return;
    if (GestionneurCameraEtautres) SpawnPiecesPosition = GestionneurCameraEtautres->SpawnPiecesPosition;
    // Works on a copy, so the list can be refilled during the waits between rows without
    // disturbing the loop.
    const std::vector<glm::vec3> points = SpawnPiecesPosition;
    for (glm::vec3 at : points) {
        for (int i = 0; i < 20; ++i) {
            if (Piece) world().Instantiate(Piece, at, glm::quat(1, 0, 0, 0));
            at.x += 6.0f;
        }
        co_await sk::WaitForSeconds{2.0f};
    }
}

// --- every frame

void GestionneurMultiplayer::Update() {
    // Runs before the PartieLancer check, because the countdown belongs to the time before the
    // launch and its panel has to be hidden once the race is on.
    ShowStartCountdown();
    if (!PartieLancer) return;
    // Comes before the Lancer check, so the clock goes on for a player who has already collected
    // everything, while the counters below stop.
    Decompte();
    if (!Lancer) return;
    SetText(TxtPiece, std::to_string(pieceRecolt));
    const ParametreLevels* lvl = LevelActuel.get();
    if (!lvl) return;
    if (lvl->Panier) {
        if (lvl->Banane) SetText(TxtBanane, std::to_string(nombre_Banane) + "/" + std::to_string(lvl->Nb_Banane));
        if (lvl->Pomme) SetText(TxtPomme, std::to_string(nombre_Pomme) + "/" + std::to_string(lvl->Nb_Pomme));
    }
    if (IsStarLevel(*lvl)) {
        SetText(TxtStars, std::to_string(StarsRecolter) + "/" + std::to_string(lvl->_NbStars));
        CheckStage();
    }
}

void GestionneurMultiplayer::ShowStartCountdown() {
    auto* net = Net();
    const bool running = !PartieLancer && net && net->CountdownRunning();
    // Without a dedicated label the text goes to the info line, and only while the countdown runs,
    // so other messages there are not wiped.
    if (!TxtCountdown) {
        if (running) SetText(TxtInfoGame, net->CountdownText());
        return;
    }
    sk::GameObject& panel = PanelCountdown ? *PanelCountdown : TxtCountdown->gameObject();
    // Switches the panel only when its state differs, which avoids activating it again each frame.
    if (panel.activeSelf() != running) panel.SetActive(running);
    if (running) TxtCountdown->text = net->CountdownText();
}

// Running out of time does not end the race: it stops the clock at 0 and clears the game state's
// CleanTime. Resetting LancementChrono makes this happen once.
void GestionneurMultiplayer::Decompte() {
    if (!LancementChrono) return;
    decompte -= world().time().deltaTime;
    if (decompte <= 0.0f) {
        decompte = 0.0f;
        LancementChrono = false;
        if (GestionneurGame) GestionneurGame->CleanTime = false;
    }
    ShowDecompte();
}

void GestionneurMultiplayer::ShowDecompte() {
    SetText(TxtDecompte, Whole(decompte));
    // From 30 down to exactly 10 the clock is magenta, and below 10 it is red: 10.0 is still
    // magenta, 9.9 is red and reads "9". Above 30 the colour is left as it was.
    if (decompte >= 10.0f && decompte <= 30.0f) {
        SetColor(TxtDecompte, kMagenta);
    } else if (decompte < 10.0f) {
        SetColor(TxtDecompte, kRed);
        // The red branch runs each frame, so this flag keeps the warning sound from restarting
        // every time.
        if (!sonTimerOff) {
            sonTimerOff = true;
            if (soundManager) soundManager->PlayTimerOff();
        }
    }
}

void GestionneurMultiplayer::CheckStage() {
    const ParametreLevels* lvl = LevelActuel.get();
    if (!lvl) return;
    // A fruit the level does not ask for counts as done. With Pomme set and Nb_Pomme at 5, both 5
    // and 6 apples satisfy it.
    const bool apples = !lvl->Pomme || nombre_Pomme >= lvl->Nb_Pomme;
    const bool bananas = !lvl->Banane || nombre_Banane >= lvl->Nb_Banane;
    if (lvl->Panier) {
        if (lvl->Pomme && apples) SetColor(PanelPommeColor, kGreen);
        if (lvl->Banane && bananas) SetColor(PanelBananeColor, kGreen);
    }
    if (StarsRecolter < lvl->_NbStars || !Lancer) return;
    SetColor(PanelStarsColor, kGreen);
    SetColor(TxtStars, kGreen);
    // On a basket level the stars alone are not enough: the panel is already green, but the racer
    // goes on until the fruit is complete too.
    if (lvl->Panier && !(apples && bananas)) return;
    // Cleared before the call so the goal is reported once; Update then returns before it reaches
    // CheckStage again.
    Lancer = false;
    if (auto* racer = player ? player->GetComponent<PersonnageMultiplayer>() : nullptr) racer->FinisDeToutRecolter();
}

// --- counters and lives

void GestionneurMultiplayer::Publish(const char* key, int value) {
    if (auto* net = Net()) net->SetLocalPlayerProperties({{key, value}});
}

// Coins are the one pickup counter kept local; stars, apples and bananas are published to the
// room.
void GestionneurMultiplayer::UpPieceRecolter() {
    pieceRecolt += 1;
    SetText(TxtPiece, std::to_string(pieceRecolt));
}

// Despite its name, this adds n to the total, as the fruit and lives setters do: 3 stars and n = 2
// publish 5.
void GestionneurMultiplayer::SetStarsRecolter(int n) {
    StarsRecolter += n;
    Publish("Stars", StarsRecolter);
}

void GestionneurMultiplayer::SetPommeRecolter(int n) {
    nombre_Pomme += n;
    Publish("Pomme", nombre_Pomme);
}

void GestionneurMultiplayer::SetBananeRecolter(int n) {
    nombre_Banane += n;
    Publish("Banane", nombre_Banane);
}

// Adds n, which may be negative, and switches the warning look to match. Going from 1 to 0 turns
// on the vignette, the life animation and the message; a life gained afterwards turns the vignette
// and animation off. Zero lives does not end the race here.
void GestionneurMultiplayer::SetVie(int n) {
    vie += n;
    SetText(TxtVie, std::to_string(vie));
    sk::GameObject* vignette = GestionneurCameraEtautres ? GestionneurCameraEtautres->vignette.get() : nullptr;
    if (vie > 0) {
        if (vignette) vignette->SetActive(false);
        SetColor(TxtVie, kWhite);
        if (AnimIcon) AnimIcon->AnimeVie(false);
    } else {
        CustomMessage("Dernière chance...");
        SetColor(TxtVie, kBlack);
        if (AnimIcon) AnimIcon->AnimeVie(true);
        if (vignette) vignette->SetActive(true);
    }
    Publish("Vie", vie);
}

void GestionneurMultiplayer::SetPlayerUntouchable(bool on) {
    if (auto* racer = player ? player->GetComponent<PersonnageMultiplayer>() : nullptr) racer->Intouchable = on;
}

// The flag is looked up on the player each time, so if the character is gone after 5 s the second
// call does nothing.
sk::Sequence GestionneurMultiplayer::RespawnGrace() {
    SetPlayerUntouchable(true);
    co_await sk::WaitForSeconds{5.0f};
    SetPlayerUntouchable(false);
}

// Asking for a point also starts the 5 s of protection, so call it only for a real respawn. Points
// come from the camera's list, then from the bonus object; failing both, the character's current
// position is used, or the origin without a character.
glm::vec3 GestionneurMultiplayer::ReturnSpawnPointPlayer() {
    StartCoroutine(RespawnGrace());
    std::vector<glm::vec3> points;
    if (GestionneurCameraEtautres) points = GestionneurCameraEtautres->RespawnPlayerPosition;
    if (points.empty() && GestionBonus)
        for (auto& p : GestionBonus->RepawnsPlayer)
            if (p) points.push_back(p->transform.position());
    if (points.empty()) return player ? player->transform.position() : glm::vec3(0.0f);
    return points[random().Range(0, static_cast<int>(points.size()))];
}

void GestionneurMultiplayer::MessageDefis() {
    const ParametreLevels* lvl = LevelActuel.get();
    if (!lvl) return;
    // The modes are tested in order and the first one set wins; if none is set, the info line
    // keeps its text but the panel is still animated.
    const char* text = nullptr;
    if (lvl->Point_arriver) text = "Go to arrival point !";
    else if (lvl->stars) text = "Pickup stars !";
    else if (lvl->CR_PA) text = "Go to arrival point before the end of time !";
    else if (lvl->CR_Stars) text = "Pickup stars before the end of time !";
    else if (lvl->PA_Stars) text = "Pickup stars and go to arrival point !";
    else if (lvl->CR_PA_Stars) text = "Pickup stars and go to arrival point before the end of time !";
    if (text) SetText(TxtInfoGame, text);
    if (AnimIcon) AnimIcon->StartCoroutine(AnimIcon->AnimePanelInfo());
}

void GestionneurMultiplayer::CustomMessage(const std::string& msg) {
    if (TxtInfoGame) {
        TxtInfoGame->text.clear();
        TxtInfoGame->text = msg;
    }
    if (AnimIcon) AnimIcon->StartCoroutine(AnimIcon->AnimePanelInfo());
}

void GestionneurMultiplayer::MasqueInfo() { SetText(TxtInfoGame, ""); }

// --- end of the race

void GestionneurMultiplayer::StopGame() {
    // Several copies may decide the end on one device; the result opens once.
    if (stopping_) return;
    stopping_ = true;
    Lancer = false;
    GestionGame* g = GestionneurGame.get();
    if (g) {
        if (g->CanvasLoadBar) g->CanvasLoadBar->SetActive(true);
        if (g->ProgresseBar) g->ProgresseBar->SetValue(0.5f);
        // Lives are handed over now, before the delay, so the game state has them when the result
        // opens.
        g->viePlayerAfterStage = vie;
        g->GamePlaying = false;
    }
    // Published before the wait, because the 1.5 s is what gives the other devices time to receive
    // this outcome, and this one theirs.
    RecordEnd();
    StartCoroutine(StopAfterDelay());
}

sk::Sequence GestionneurMultiplayer::StopAfterDelay() {
    co_await sk::WaitForSeconds{1.5f};
    if (!GestionBonus) GestionBonus.Reset(world().FindObjectOfType<GestionneurBonus>(true));
    // The bonus object is destroyed with its respawn points and star fields, which is why methods
    // that need it check for it or look it up again.
    if (GestionBonus) world().Destroy(&GestionBonus->gameObject());
    // Everyone's outcome has reached this device by now.
    SettlePlace();
    ClearRaceObjects();
    AfficheFinish();
}

void GestionneurMultiplayer::ClearRaceObjects() {
    // The room outlives the race (its racers may race again in it): this device's character, and
    // the master's stars and baskets, go with the race, or the next one would find them there.
    auto* net = Net();
    if (!net || !net->InRoom()) return;
    // Each device removes what it owns; room objects are left to the master, so they are not
    // destroyed by several devices at once.
    const bool master = net->IsMasterClient();
    for (const sk::net::NetObject& o : net->Objects())
        if (net->IsMine(o.viewId) || (master && o.IsRoomObject())) net->Destroy(o.viewId);
}

void GestionneurMultiplayer::AfficheFinish() {
    if (GestionneurGame) GestionneurGame->AfficherFinish(pieceRecolt, vie, CleanLife, CleanTime);
}

void GestionneurMultiplayer::AbandonnerGame() {
    GestionGame* g = GestionneurGame.get();
    if (g) g->Abandonner = true;
    // Stops the pending work first, so coins, stars or a delayed result cannot run after the
    // player has left. This path goes straight to GameOver and skips both StopGame and the
    // settling of places.
    StopAllCoroutines();
    CancelInvoke();
    if (auto* net = Net()) net->LeaveRoom();
    if (g) g->GameOver(pieceRecolt, vie);
}

}  // namespace skarvel

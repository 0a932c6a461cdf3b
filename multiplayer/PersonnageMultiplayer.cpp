/*
 * Gives one racer's networked copy its part in a multiplayer race. On the owner's device, contacts
 * change lives, pickups and finish state, and the decisive ones go out as remote calls.
 * RaceListener passes the calls for this racer to the matching handler on each device, while being
 * out travels as a player property that the whole room can count. Both paths lead to
 * VerifieFinPartie, which settles the keys and stops the game. FindCollaborators is repeated
 * before use, so an object missing at Awake can still be found later.
 */
#include "multiplayer/PersonnageMultiplayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "hazards/Pierre.h"
#include "items/Fruit.h"
#include "items/GestionneurBonus.h"
#include "items/Ppieces.h"
#include "items/StarsScript.h"
#include "multiplayer/RaceStandings.h"
#include "player/ButtonEvent.h"
#include "player/CameraPlayer.h"
#include "player/ColliderPlayer.h"
#include "player/Deplacement.h"
#include "services/GestionSon.h"
#include "services/VibrationSystem.h"
#include "services/network/NetworkCallbacks.h"
#include "services/network/NetworkService.h"
#include "stage/Pause.h"

namespace skarvel {

namespace {
// The property key for a player who is out. SetPlayerOut writes it; PlayerPropertiesChanged and
// SetKeysWinPerPlayers read it.
constexpr const char* kOut = "PlayerOut";
// Where a racer who is out gets parked. One who has finished goes to the first respawn point
// instead.
const glm::vec3 kFarAway{1000.0f, 1000.0f, 1000.0f};

// True for levels where collecting is itself the finish. The sender in FinisDeToutRecolter and the
// receiver in RpcSignalFiniRecolte must use the same test, or a finish would be sent but not
// counted.
bool StarsRace(const ParametreLevels* l) { return l && (l->stars || l->CR_Stars); }

// Null when there are no arguments or the first isn't a string. The pointer leads into `call`, so
// it is valid only as long as the event is.
const std::string* NameArg(const sk::net::RemoteCallEvent& call) {
    return call.args.empty() ? nullptr : std::get_if<std::string>(&call.args.front());
}
}  // namespace

// Hears the room for as long as the copy lives: the remote calls addressed to this copy and every
// player-properties change (the end rule).
struct PersonnageMultiplayer::RaceListener : sk::net::NetworkCallbacks {
    // Registration lasts exactly as long as this object, so resetting `listener_` is enough to
    // stop the callbacks.
    RaceListener(PersonnageMultiplayer& owner, sk::net::NetworkService& net) : owner(owner), net(net) {
        net.AddCallbacks(this);
    }
    ~RaceListener() override { net.RemoveCallbacks(this); }
    void OnRemoteCall(const sk::net::RemoteCallEvent& call) override {
        // Each copy hears calls for every racer and keeps only its own. The check for an unset id
        // comes first, because such an id could otherwise match a copy that has no view.
        if (!call.viewId || call.viewId != owner.View()) return;
        // Handled before the name is looked for, because StartGame is sent without one.
        if (call.method == "StartGame") {
            owner.StartGame();
            return;
        }
        const std::string* nom = NameArg(call);
        if (!nom) return;   // every other signal carries the sender's nickname
        if (call.method == "RpcSignalPointArriver") owner.RpcSignalPointArriver(*nom);
        else if (call.method == "RpcSignalFiniRecolte") owner.RpcSignalFiniRecolte(*nom);
        else if (call.method == "RpcSignalDisqualifier") owner.RpcSignalDisqualifier(*nom);
    }
    // Who changed and what changed don't matter here: the players out are counted afresh over the
    // whole room.
    void OnPlayerPropertiesUpdate(const sk::net::NetPlayer&, const std::vector<std::string>&) override {
        owner.PlayerPropertiesChanged();
    }
    void OnPlayerLeftRoom(const sk::net::NetPlayer&) override { owner.PlayerLeftRoom(); }
    // A plain reference is enough because the owner holds this listener and resets it in
    // OnDestroy.
    PersonnageMultiplayer& owner;
    sk::net::NetworkService& net;
};

PersonnageMultiplayer::PersonnageMultiplayer() {
    // InvokeRepeating and CancelInvoke find CheckReady by this text, so the strings must stay the
    // same.
    OfferCall("CheckReady", &PersonnageMultiplayer::CheckReady);
    OfferCall("InitializePlayer", &PersonnageMultiplayer::InitializePlayer);
    OfferCall("SetPlayerOut", &PersonnageMultiplayer::SetPlayerOut);
}

// Defined here, where RaceListener is a complete type, as deleting it through `listener_`
// requires.
PersonnageMultiplayer::~PersonnageMultiplayer() = default;

sk::net::NetworkService* PersonnageMultiplayer::Net() const { return world().Get<sk::net::NetworkService>(); }

int PersonnageMultiplayer::RoomSize() const {
    auto* net = Net();
    return net ? static_cast<int>(net->Players().size()) : 0;
}

// The component's own id wins; otherwise the one on Deplacement is used. With neither, the id is
// empty and IsLocal treats the racer as local.
sk::net::ViewId PersonnageMultiplayer::View() const {
    if (viewId) return viewId;
    if (auto* d = GetComponent<Deplacement>()) return d->viewId;
    return {};
}

// Without a network or a view id there is no other owner to defer to, so the racer counts as
// local.
bool PersonnageMultiplayer::IsLocal() const {
    auto* net = Net();
    const sk::net::ViewId id = View();
    return !net || !id || net->IsMine(id);
}

// Looks only for what is still missing, so repeated calls cost little once everything is found.
// The race manager is sought under its object name first, then anywhere in the world.
void PersonnageMultiplayer::FindCollaborators() {
    if (!gestionGame)
        gestionGame.Reset(GestionGame::Instance(world()));
    if (!gestionneur) {
        sk::GameObject* host = world().Find("GestionneurMultiplayer");
        auto* m = host ? host->GetComponent<GestionneurMultiplayer>() : nullptr;
        gestionneur.Reset(m ? m : world().FindObjectOfType<GestionneurMultiplayer>(true));
    }
    if (!gestionBonus) gestionBonus.Reset(world().FindObjectOfType<GestionneurBonus>(true));
}

void PersonnageMultiplayer::Awake() { FindCollaborators(); }

void PersonnageMultiplayer::Start() {
    FindCollaborators();
    // Outside multiplayer the setup stops here, so no listener is created and no start is sent.
    if (!gestionGame || !gestionGame->Multijoueur) return;
    if (auto* buttons = world().FindObjectOfType<ButtonEvent>(true); buttons && IsLocal()) buttons->Player(&gameObject());
    InitializePlayer();
    if (gestionneur) TxtInfoGame = gestionneur->TxtInfoGame;
    if (auto* d = GetComponent<Deplacement>()) d->PartieLancer = true;
    auto* net = Net();
    // Created before the start can be sent below, so the master's copy also hears its own
    // StartGame.
    if (net && !listener_) listener_ = std::make_unique<RaceListener>(*this, *net);
    // The tag shows the owner's nickname on every device, in the racer's own colour.
    if (PlayerNameUI && net) {
        if (IsLocal()) {
            // Our name as the room shows it: the server adds a number when another player
            // already goes by our `NomJoueur`, so matching that name could find the other one.
            PlayerNameUI->text = net->LocalPlayer().nickname;
            PlayerNameUI->color = RaceStandings::ColorOf(world(), net->LocalPlayer().actorNumber);
        } else if (const sk::net::NetObject* o = net->FindObject(View())) {
            if (const sk::net::NetPlayer* p = net->FindPlayer(o->ownerActor)) PlayerNameUI->text = p->nickname;
            PlayerNameUI->color = RaceStandings::ColorOf(world(), o->ownerActor);
        }
    }
    // Must come before CheckReady, which looks at this flag on the racers.
    if (IsLocal()) ready = true;
    if (net && net->IsMasterClient()) {
        CheckReady();
        // The first check runs at once; the repeat each second is only scheduled if that check
        // hasn't sent the start.
        if (!startSent_) InvokeRepeating("CheckReady", 1.0f, 1.0f);
    }
}

void PersonnageMultiplayer::OnDestroy() { listener_.reset(); }

// Searches the tagged objects for the local racer and hands it to the race manager, the buttons
// and the pause screen. It doesn't matter which copy runs this: a remote racer's copy wires up the
// local one too. Only CanvasName belongs to the copy itself.
void PersonnageMultiplayer::InitializePlayer() {
    FindCollaborators();
    for (sk::GameObject* go : world().FindGameObjectsWithTag("Player")) {
        auto* racer = go->GetComponent<PersonnageMultiplayer>();
        if (!racer || !racer->IsLocal()) continue;
        if (gestionneur) gestionneur->player.Reset(go);
        if (auto* buttons = world().FindObjectOfType<ButtonEvent>(true)) buttons->Player(go);
        if (auto* pause = world().FindObjectOfType<Pause>(true)) pause->player.Reset(go);
        break;
    }
    if (CanvasName) CanvasName->SetActive(true);
}

void PersonnageMultiplayer::CheckReady() {
    if (startSent_) return;
    for (sk::GameObject* go : world().FindGameObjectsWithTag("Player"))
        if (auto* racer = go->GetComponent<PersonnageMultiplayer>(); racer && racer->ready) readyCount += 1;
    if (readyCount != RoomSize()) return;
    // Set before the call goes out, so a further check returns at its first line and this copy
    // sends the start once.
    startSent_ = true;
    CancelInvoke("CheckReady");
    Send("StartGame", sk::net::RpcTarget::AllBuffered, false);
}

// The call is addressed to this racer's view, so on each device the copy of the same racer handles
// it. The nickname goes in as the first argument, which is where NameArg looks for it.
void PersonnageMultiplayer::Send(const char* method, sk::net::RpcTarget target, bool withName) {
    auto* net = Net();
    if (!net) return;
    std::vector<sk::net::RpcArg> args;
    if (withName) args.emplace_back(net->Nickname());
    net->RemoteCall(View(), method, target, args);
}

void PersonnageMultiplayer::ShowInfo(const std::string& text) {
    // A message is shown the way the race shows its others: the info strip pops in with it and
    // clears a few seconds later. Only written into the strip, it would sit there folded away.
    if (!text.empty() && gestionneur) {
        gestionneur->CustomMessage(text);
        return;
    }
    // Reached with an empty text, or when there is no race manager. ClearInfoLater uses this path
    // to wipe the strip without popping it in again.
    if (!TxtInfoGame && gestionneur) TxtInfoGame = gestionneur->TxtInfoGame;
    if (TxtInfoGame) TxtInfoGame->text = text;
}

// --- contacts

void PersonnageMultiplayer::OnTriggerEnter(sk::Collider& other) {
    // Only the owner's device judges contacts; otherwise every device would count the same coin or
    // hit. While the racer is untouchable, pickups and the finish are ignored along with the
    // hazards.
    if (!gestionGame || !gestionGame->Multijoueur || !IsLocal() || Intouchable || playerOut) return;
    FindCollaborators();
    sk::GameObject& go = other.gameObject();
    const ParametreLevels* lvl = gestionneur ? gestionneur->LevelActuel.get() : nullptr;
    if (go.CompareTag("Pieces")) {
        if (auto* coin = go.GetComponent<Ppieces>(); coin && coin->disponible) {
            // Lowered before counting, so touching the same coin again adds nothing. The star
            // below works the same way through `piece_valable`.
            coin->disponible = false;
            if (gestionneur) gestionneur->UpPieceRecolter();
        }
    } else if (go.CompareTag("Stars")) {
        if (auto* star = go.GetComponent<StarsScript>(); star && !finisDeRecolter && star->piece_valable) {
            star->piece_valable = false;
            if (gestionneur) {
                gestionneur->SetStarsRecolter(1);
                if (gestionneur->soundManager) gestionneur->soundManager->PlayGetStars();
                // Once the count equals the level's number the collecting is done, and further
                // stars are ignored. With `_NbStars` at 3, the third star sets the flag.
                if (lvl && gestionneur->StarsRecolter == lvl->_NbStars) finisDeRecolter = true;
            }
        }
    } else if (go.CompareTag("Fruit")) {
        ToucherFruit(other);
    } else if (go.CompareTag("Ocean")) {
        ToucherParElementDestructeur();
    } else if (go.CompareTag("CarCollisionPierre")) {
        Intouchable = true;
        ToucherParElementDestructeur();
    }
    // Checked apart from the tags above, since the finish can be known by name alone. `Gagner`
    // keeps a second crossing from being recorded and sent again.
    if (Gagner || !lvl || !(go.name == "PointArriver" || go.CompareTag("Finish"))) return;
    // The level's first set challenge flag decides what the flag means.
    if (lvl->Point_arriver || (!lvl->stars && lvl->CR_PA)) {
        PointArriverFranchis();
    } else if (!lvl->stars && !lvl->CR_Stars && (lvl->PA_Stars || lvl->CR_PA_Stars)) {
        // In these levels the crossing counts only after the collecting is done. Before that the
        // racer gets a reminder, which is cleared after two seconds.
        if (finisDeRecolter) {
            PointArriverFranchis();
        } else {
            if (!TxtInfoGame && gestionneur) TxtInfoGame = gestionneur->TxtInfoGame;
            if (TxtInfoGame) TxtInfoGame->text += nomUser + " please go to recolte first !";
            StartCoroutine(ClearInfoLater());
        }
    }
}

void PersonnageMultiplayer::OnCollisionEnter(sk::Collision& collision) {
    if (!gestionGame || !gestionGame->Multijoueur || !IsLocal() || Intouchable || playerOut || !collision.gameObject)
        return;
    const sk::GameObject& other = *collision.gameObject;
    // A stone whose `lanceur` is this racer is ignored, so a throw can't cost its own thrower a
    // life.
    if (other.CompareTag("Pierre"))
        if (const auto* stone = other.GetComponent<Pierre>(); stone && stone->lanceur.get() == &gameObject()) return;
    if (other.CompareTag("ItemDestructeur") || other.CompareTag("Ocean") || other.CompareTag("Pierre")) {
        Intouchable = true;
        ToucherParElementDestructeur();
    }
}

sk::Sequence PersonnageMultiplayer::ClearInfoLater() {
    co_await sk::WaitForSeconds{2.0f};
    ShowInfo("");
}

void PersonnageMultiplayer::ToucherFruit(sk::Collider& other) {
    FindCollaborators();
    sk::GameObject& go = other.gameObject();
    auto* fruit = go.GetComponent<Fruit>();
    const ParametreLevels* lvl = gestionneur ? gestionneur->LevelActuel.get() : nullptr;
    if (!fruit || !gestionneur || !lvl) return;
    const bool apple = fruit->nomDuFruit == "Pom";
    const bool banana = fruit->nomDuFruit == "Ban";
    if (!apple && !banana) return;
    // At the level's quota the contact ends here and the fruit stays visible. With `Nb_Pomme` at
    // 5, touching another apple after the fifth changes nothing.
    if (apple ? gestionneur->nombre_Pomme == lvl->Nb_Pomme : gestionneur->nombre_Banane == lvl->Nb_Banane) return;
    if (auto* r = go.GetComponentInChildren<sk::MeshRenderer>(true)) r->SetEnabled(false);
    if (apple) gestionneur->SetPommeRecolter(1);
    else gestionneur->SetBananeRecolter(1);
    if (gestionneur->soundManager) gestionneur->soundManager->PlayGetFruit();
    // Takes the fruit off ColliderPlayer's list, along with any entries that have become empty.
    if (auto* cp = GetComponent<ColliderPlayer>())
        std::erase_if(cp->GO, [fruit](const sk::Ref<Fruit>& f) { return !f || f.get() == fruit; });
    fruit->disponible = false;
    if (fruit->GetEffet) world().Instantiate(fruit->GetEffet, go.transform.position(), glm::quat(1, 0, 0, 0));
}

// Costs a life, or the race when none is left. With `vie` at 1, the first hit lowers it to 0 and
// moves the racer to a spawn point; the next finds 0 and puts the racer out. The caller's contact
// checks and the two untouchable seconds keep one crash from counting several times.
void PersonnageMultiplayer::ToucherParElementDestructeur() {
    // A racer who is out has nothing left to lose; a second signal would count it twice.
    if (playerOut) return;
    FindCollaborators();
    if (auto* v = world().GetSystem<VibrationSystem>()) v->Vibrate();
    Intouchable = true;
    if (gestionGame) gestionGame->CleanLife = false;
    StartCoroutine(ResetToucherCar());
    if (auto* cp = GetComponent<ColliderPlayer>(); cp && cp->soundManager) cp->soundManager->PlayCarCollision();
    if (auto* d = GetComponent<Deplacement>()) d->turbo = 1.0f;
    if (!gestionneur || gestionneur->vie <= 0) {
        Gagner = false;
        // Must be set before the signal is sent: its handler calls SetPlayerOut, which publishes
        // this very value to the room.
        playerOut = true;
        if (gestionGame) {
            gestionGame->Abandonner = true;
            gestionGame->PlayerWinner = false;
        }
        if (gestionneur) gestionneur->RecordOut();
        Send("RpcSignalDisqualifier", sk::net::RpcTarget::All, true);
        return;
    }
    gestionneur->SetVie(-1);
    const glm::vec3 at = gestionneur->ReturnSpawnPointPlayer();
    transform().SetPosition(at);
}

sk::Sequence PersonnageMultiplayer::ResetToucherCar() {
    co_await sk::WaitForSeconds{2.0f};
    Intouchable = false;
}

void PersonnageMultiplayer::PointArriverFranchis() {
    // Set before sending, because the handler of the signal reads it to decide whether this racer
    // is paid, stopped and parked.
    Gagner = true;
    if (gestionGame) gestionGame->PlayerWinner = true;
    FindCollaborators();
    if (gestionneur) gestionneur->RecordFinish();
    Send("RpcSignalPointArriver", sk::net::RpcTarget::AllBuffered, true);
}

void PersonnageMultiplayer::FinisDeToutRecolter() {
    FindCollaborators();
    finisDeRecolter = true;
    // Only in a stars race does this finish the race. Elsewhere the racer must still cross the
    // line, and the signal is just news for the others.
    if (StarsRace(gestionneur ? gestionneur->LevelActuel.get() : nullptr)) {
        Gagner = true;
        if (gestionGame) gestionGame->PlayerWinner = true;
        if (gestionneur) gestionneur->RecordFinish();
    }
    Send("RpcSignalFiniRecolte", sk::net::RpcTarget::AllBuffered, true);
}

// --- signals

void PersonnageMultiplayer::StopMoving() {
    // Only the movement component is switched off, so the copy keeps hearing the room.
    if (auto* d = GetComponent<Deplacement>()) d->SetEnabled(false);
}

void PersonnageMultiplayer::Park(const glm::vec3& at) { transform().SetPosition(at); }

glm::vec3 PersonnageMultiplayer::FirstRespawnPoint() const {
    if (gestionBonus && !gestionBonus->RepawnsPlayer.empty() && gestionBonus->RepawnsPlayer.front())
        return gestionBonus->RepawnsPlayer.front()->transform.position();
    // Without a respawn point the current position is returned, and parking there leaves the racer
    // in place.
    return transform().position();
}

// In a room of two the first finish already ends the race, so there is nothing left to watch.
void PersonnageMultiplayer::WatchTheRest() {
    // A race that goes on after this racer is done: it watches the others from the overview
    // (and may follow any of them from there).
    if (RoomSize() <= 2) return;
    if (auto* cam = GetComponent<CameraPlayer>()) cam->SetCameraVue();
}

void PersonnageMultiplayer::StartGame() {
    FindCollaborators();
    if (gestionneur) gestionneur->Lancement();
}

void PersonnageMultiplayer::RpcSignalPointArriver(const std::string& nom) {
    FindCollaborators();
    indexJoueurFinis += 1;
    ShowInfo(nom + " finish !");
    // Payment, parking and camera belong to the finisher's own device. The other devices show the
    // message and check whether the race is over.
    if (Gagner && IsLocal()) {
        SetKeysWinPerPlayers();
        StopMoving();
        Park(FirstRespawnPoint());
        WatchTheRest();
    }
    // Zero means that no players out are counted here, so only the finish count can end the race.
    // Players out are judged in PlayerPropertiesChanged.
    VerifieFinPartie(0);
}

void PersonnageMultiplayer::RpcSignalFiniRecolte(const std::string& nom) {
    FindCollaborators();
    // Where collecting isn't the finish, the message is all there is to do: no finisher is counted
    // and the end isn't checked.
    if (!StarsRace(gestionneur ? gestionneur->LevelActuel.get() : nullptr)) {
        ShowInfo(nom + " finished to recolt !");
        return;
    }
    indexJoueurFinis += 1;
    ShowInfo(nom + " finished to recolt !");
    if (Gagner) {
        StopMoving();
        Park(FirstRespawnPoint());
        if (IsLocal()) WatchTheRest();
    }
    VerifieFinPartie(0);
}

void PersonnageMultiplayer::RpcSignalDisqualifier(const std::string& nom) {
    FindCollaborators();
    // The owner's device moves the camera to the overview and takes the racer off the course; the
    // others only show who is out.
    if (IsLocal()) {
        ShowInfo("You are out !");
        if (auto* cam = GetComponent<CameraPlayer>()) cam->SetCameraVue();
        StopMoving();
        Park(kFarAway);
    } else {
        ShowInfo(nom + " is out !");
    }
    SetPlayerOut();
}

void PersonnageMultiplayer::SetPlayerOut() {
    // Only the owner speaks for its player: another device writing its own "false" here would
    // put back in the race a player who was out before.
    if (!IsLocal()) return;
    if (auto* net = Net()) net->SetLocalPlayerProperties({{kOut, playerOut}});
}

// A player with no such property, or one that isn't a bool, still counts as racing. In a room of 3
// with two players marked true, the count is 2 and VerifieFinPartie ends the race.
void PersonnageMultiplayer::PlayerPropertiesChanged() {
    auto* net = Net();
    if (!net) return;
    int out = 0;
    for (const sk::net::NetPlayer& p : net->Players()) {
        auto it = p.properties.find(kOut);
        if (it == p.properties.end()) continue;
        if (const bool* b = std::get_if<bool>(&it->second); b && *b) ++out;
    }
    VerifieFinPartie(out);
}

void PersonnageMultiplayer::PlayerLeftRoom() {
    FindCollaborators();
    const auto underWay = [this] { return gestionneur && gestionneur->PartieLancer && gestionGame && gestionGame->GamePlaying; };
    if (!underWay()) return;
    // A smaller room can satisfy the end rule by itself: with three players, one of them out, the
    // departure of another leaves a room of 2 with one out, and the race ends. The state is
    // therefore checked again afterwards, so the game isn't stopped twice.
    PlayerPropertiesChanged();
    // Nobody is left to race against, and the end rule has no row for a room of one: without
    // this the last racer could never finish.
    if (!underWay() || !IsLocal() || playerOut || RoomSize() != 1) return;
    SetKeysWinPerPlayers();
    gestionneur->StopGame();
}

// --- end rule and reward

void PersonnageMultiplayer::VerifieFinPartie(int value) {
    // `value` is the number of players out. The race ends when one racer at most is left to wait
    // for: one out or one finished in a room of 2, two in a room of 3, three in a room of 4. Other
    // sizes never end here.
    bool ends = false;
    switch (RoomSize()) {
        case 2: ends = value == 1 || indexJoueurFinis == 1; break;
        case 3: ends = value > 1 || indexJoueurFinis == 2; break;
        case 4: ends = value > 2 || indexJoueurFinis == 3; break;
        default: break;
    }
    if (!ends) return;
    // The keys and the winner flag are settled first, so they are in place when StopGame runs.
    SetKeysWinPerPlayers();
    FindCollaborators();
    if (gestionneur) gestionneur->StopGame();
}

void PersonnageMultiplayer::SetKeysWinPerPlayers() {
    FindCollaborators();
    bool localOut = false;
    if (auto* net = Net()) {
        const auto& props = net->LocalPlayer().properties;
        if (auto it = props.find(kOut); it != props.end())
            if (const bool* b = std::get_if<bool>(&it->second)) {
                // The room's record replaces the local flag. A player without the property is
                // treated as still in.
                playerOut = *b;
                localOut = *b;
            }
    }
    if (!gestionGame) return;
    // Every racer still in is paid; its place (and the winner's title) is settled from the
    // standings when the result opens.
    if (!localOut || Gagner) {
        // Reached by a racer who isn't out, or who had already finished. Rooms of 2 or 3 pay 2
        // keys and a room of 4 pays 3, while a racer who is out without finishing gets 0.
        Gagner = true;
        indexJoueurFinis = 1;
        gestionGame->PlayerWinner = true;
        gestionGame->positionFinishMulti = 1;
        const int n = RoomSize();
        if (n == 2 || n == 3) gestionGame->KeysWin = 2;
        else if (n == 4) gestionGame->KeysWin = 3;
    } else {
        gestionGame->KeysWin = 0;
    }
}

}  // namespace skarvel

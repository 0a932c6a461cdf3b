#include "autopilot/OnlineAutopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/Menu.h"
#include "levels/QuitRequest.h"
#include "multiplayer/Classement.h"
#include "multiplayer/ClassementRow.h"
#include "multiplayer/GestionneurMultiplayer.h"
#include "multiplayer/ListLevelMulti.h"
#include "multiplayer/LobbyMainPanel.h"
#include "multiplayer/PersonnageMultiplayer.h"
#include "multiplayer/PlayerListEntry.h"
#include "multiplayer/PunManager.h"
#include "multiplayer/RoomListEntry.h"
#include "player/Deplacement.h"
#include "services/network/NetworkService.h"
#include "items/StarsScript.h"
#include "stage/Finish.h"

namespace skarvel {

namespace {

constexpr double kMenuSettle = 1.0;     // seconds in the menu before going online
constexpr double kListWait = 2.0;       // seconds the room list is given to come in
constexpr double kRowSettle = 0.5;      // seconds a new room panel is given before its buttons
constexpr double kResultSettle = 1.5;   // seconds on the result screen after the payout
constexpr double kAloneMin = 4.0;       // alone in a room this long (plus a random part): look again
constexpr double kAloneSpread = 4.0;

// This world's own game state, first: several games may share a process (benchmarks).
GestionGame* State(sk::World& world) {
    if (GestionGame* g = world.FindObjectOfType<GestionGame>(true)) return g;
    return GestionGame::Instance();
}

bool Press(sk::Button* button) { return button && button->gameObject().activeInHierarchy() && button->Press(); }

bool Press(sk::GameObject* object) { return object && Press(object->GetComponent<sk::Button>()); }

bool Shown(const sk::Ref<sk::GameObject>& panel) { return panel && panel->activeInHierarchy(); }

// A button of a lobby panel, by its object name.
sk::GameObject* PanelButton(const sk::Ref<sk::GameObject>& panel, const std::string& name) {
    if (!panel) return nullptr;
    for (sk::Transform* child : panel->transform.children())
        if (child->gameObject().name == name) return &child->gameObject();
    return nullptr;
}

bool Raceable(const PunManager* pun, const std::string& level) {
    return pun && std::find(pun->LevelJouableMultiplayer.begin(), pun->LevelJouableMultiplayer.end(), level) !=
                      pun->LevelJouableMultiplayer.end();
}

std::string Joined(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : " ") + n;
    return s.empty() ? "none" : s;
}

}  // namespace

OnlineAutopilot::OnlineAutopilot(sk::World& world, OnlineAutopilotOptions options)
    : world_(world),
      options_(std::move(options)),
      steering_(options_.seed),
      rng_(options_.seed ^ std::hash<std::string>{}(options_.nickname)),
      wallStart_(std::chrono::steady_clock::now()) {
    if ((listening_ = world_.Get<sk::net::NetworkService>())) listening_->AddCallbacks(this);
    if (!options_.trace.empty() && !(trace_ = std::fopen(options_.trace.c_str(), "w")))
        Say("cannot write the trace file " + options_.trace);
}

OnlineAutopilot::~OnlineAutopilot() {
    if (listening_) listening_->RemoveCallbacks(this);
    if (trace_) std::fclose(trace_);
}

void OnlineAutopilot::Trace() {
    if (!trace_) return;
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    for (sk::GameObject* go : world_.FindGameObjectsWithTag("Player")) {
        auto* racer = go->GetComponent<PersonnageMultiplayer>();
        if (!racer || !racer->View()) continue;
        const glm::vec3 p = go->transform.position();
        std::fprintf(trace_, "%.6f %d %d %.4f %.4f %.4f\n", t, racer->View().value, racer->IsLocal() ? 1 : 0, p.x, p.y, p.z);
    }
}

sk::net::NetworkService* OnlineAutopilot::Net() const { return world_.Get<sk::net::NetworkService>(); }

double OnlineAutopilot::Now() const { return world_.time().unscaledTime; }

double OnlineAutopilot::Wall() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
}

void OnlineAutopilot::Say(const std::string& what) {
    if (options_.onMessage) options_.onMessage(what);
}

void OnlineAutopilot::Stop(int code, const std::string& why) {
    script_.ClearAxes();
    done_ = true;
    exitCode_ = code;
    if (!why.empty()) Say(why);
    if (auto* quit = world_.Get<QuitRequest>()) quit->requested = true;
}

void OnlineAutopilot::Sample(sk::InputFrame& frame) {
    if (!done_) Think();
    script_.Sample(frame);
}

void OnlineAutopilot::CloseAdverts() {
    adverts_.Update(world_, Now());
}

// --- room service

void OnlineAutopilot::OnDisconnected(sk::net::DisconnectCause cause) {
    if (done_ || phase_ == Phase::Result) return;
    const bool neverIn = meetWall_ < 0.0;
    const char* how = cause == sk::net::DisconnectCause::ServerUnreachable ? "no room server answered"
                      : neverIn                                            ? "the room server would not take the player"
                                                                           : "the connection to the room server was lost";
    lostWhy_ = std::string(how) + " at " + (options_.server.empty() ? std::string("the stored address") : options_.server);
    // Dropped from the lobby, a room or a race: the game goes back to its menu, which says why.
    // The bot stops once it has seen that, as a player would read it.
    if (neverIn) Stop(2, lostWhy_);
    else lostWall_ = Wall();
}

void OnlineAutopilot::AfterLoss() {
    GestionGame* g = State(world_);
    Menu* menu = world_.FindObjectOfType<Menu>();
    const bool menuUp = world_.scenes().IsLoaded("Menu") && menu && g && g->menu && g->menu->PanelButton &&
                        g->menu->PanelButton->activeInHierarchy();
    const std::string said = menu && menu->TxtErrorMulti ? menu->TxtErrorMulti->text : "";
    if (menuUp && !said.empty()) {
        Stop(2, lostWhy_ + "; the menu says \"" + said + "\"");
        return;
    }
    if (Wall() - lostWall_ > kResultLimit) Stop(3, lostWhy_ + "; the menu never came back with a word");
}

void OnlineAutopilot::OnRoomListUpdate(const std::vector<sk::net::RoomInfo>&) { listSeen_ = true; }

void OnlineAutopilot::OnCreateRoomFailed(sk::net::RoomFailure, const std::string&) { roomFailed_ = true; }

void OnlineAutopilot::OnJoinRoomFailed(sk::net::RoomFailure, const std::string&) { roomFailed_ = true; }

// --- the run

void OnlineAutopilot::Think() {
    CloseAdverts();
    if (options_.timeout > 0.0 && Wall() > options_.timeout) {
        Stop(3, "gave up after " + std::to_string(static_cast<int>(options_.timeout)) + " s without a race result");
        return;
    }
    if (lostWall_ >= 0.0) {
        script_.ClearAxes();
        AfterLoss();
        return;
    }
    sk::SceneManager& scenes = world_.scenes();
    sk::net::NetworkService* net = Net();
    LobbyMainPanel* lobby = scenes.IsLoaded("Room") ? world_.FindObjectOfType<LobbyMainPanel>() : nullptr;
    Phase now = Phase::Menu;
    if (scenes.IsLoaded("FinishLevel"))
        now = Phase::Result;
    else if (scenes.IsLoaded("MainGame"))
        now = Phase::Race;
    else if (lobby && net && net->InRoom() && Shown(lobby->InsideRoomPanel))
        now = Phase::Room;
    else if (lobby)
        now = Phase::Lobby;
    if (now != phase_) {
        phase_ = now;
        phaseSince_ = Now();
        phaseWall_ = Wall();
        lobbyStep_ = LobbyStep::Wait;
        aloneSince_ = readyPressed_ = startPressed_ = -1.0;
        if (now == Phase::Race) {
            GestionGame* g = State(world_);
            const ParametreLevels* l = g && g->Actuel_Level ? g->Actuel_Level.get() : nullptr;
            raceLimit_ = kRaceSlack + (l ? std::max(l->decompte, l->decompteGeneral) : 0.0f);
            steering_.Reset();
            racing_ = false;
        }
        // Sent back to the menu (a random match found nothing and there is no key for a new
        // one): online again, while the time to meet lasts.
        if (now == Phase::Menu && meetWall_ >= 0.0) onlinePressed_ = false;
        if (now == Phase::Room && net && net->CurrentRoom()) {
            roomName_ = net->CurrentRoom()->name;
            Say("in room " + roomName_ + (net->IsMasterClient() ? " as master client" : ""));
        }
    }
    script_.ClearAxes();
    switch (phase_) {
    case Phase::Menu: InMenu(); break;
    case Phase::Lobby: InLobby(*lobby); break;
    case Phase::Room: InRoom(*lobby); break;
    case Phase::Race: InRace(); break;
    case Phase::Result:
        if (Finish* f = world_.FindObjectOfType<Finish>()) OnResult(*f);
        if (!done_ && Wall() - phaseWall_ > kResultLimit) Stop(3, "the result screen of " + options_.level + " never settled");
        break;
    }
}

void OnlineAutopilot::InMenu() {
    GestionGame* g = State(world_);
    if (!g) return;
    if (!onlinePressed_) {
        if (Now() - phaseSince_ < kMenuSettle) return;
        // The name is the one the lobby hands to the room service when it opens. Set once the
        // menu has settled: the game state's own start-up gives every launch a fresh name first.
        if (!nicknameSet_) {
            nicknameSet_ = true;
            if (!options_.nickname.empty()) g->SetNamePlayer(options_.nickname);
        }
        onlinePressed_ = true;
        stepSince_ = Wall();
        if (!Press(world_.Find("BtnOnline")))
            if (Menu* menu = world_.FindObjectOfType<Menu>()) menu->LoadOnline();
        Say("going online");
        return;
    }
    if (Wall() - stepSince_ > kConnectLimit)
        Stop(2, "no room server answered at " + (options_.server.empty() ? std::string("the stored address") : options_.server));
}

void OnlineAutopilot::InLobby(LobbyMainPanel& lobby) {
    sk::net::NetworkService* net = Net();
    if (!net) return;
    if (meetWall_ < 0.0) meetWall_ = Wall();
    if (Wall() - meetWall_ > kMeetLimit) {
        Stop(3, "no room of " + options_.level + " for " + std::to_string(options_.players) + " players came together");
        return;
    }
    const double since = Now() - stepSince_;
    switch (lobbyStep_) {
    case LobbyStep::Wait: {
        if (!Shown(lobby.SelectionPanel) || !net->InLobby() || Now() - phaseSince_ < kRowSettle) return;
        PunManager* pun = PunManager::Instance(world_);
        if (!Raceable(pun, options_.level)) {
            Stop(2, options_.level + " cannot be raced online here (the lobby offers: " +
                        Joined(pun ? pun->LevelJouableMultiplayer : std::vector<std::string>{}) + ")");
            return;
        }
        lobbyStep_ = LobbyStep::Browse;
        stepSince_ = Now();
        return;
    }
    case LobbyStep::Browse:
        listSeen_ = false;
        if (Shown(lobby.RoomListPanel) || Press(PanelButton(lobby.SelectionPanel, "BtnRoomList"))) {
            lobbyStep_ = LobbyStep::Pick;
            stepSince_ = Now();
        }
        return;
    case LobbyStep::Pick: {
        if (!listSeen_ && since < kListWait) return;
        // The fullest open room of the level for that many players that still has a place.
        std::string best;
        int bestCount = -1;
        for (const auto& [name, info] : lobby.cachedRoomList) {
            if (PunManager::LevelOfRoom(name) != options_.level || info.maxPlayers != options_.players) continue;
            if (info.playerCount >= info.maxPlayers || info.playerCount <= bestCount) continue;
            best = name;
            bestCount = info.playerCount;
        }
        if (!best.empty()) {
            auto row = lobby.roomListEntries.find(best);
            auto* entry = row != lobby.roomListEntries.end() && row->second ? row->second->GetComponent<RoomListEntry>() : nullptr;
            if (entry && Press(entry->JoinRoomButton.get())) {
                Say("joining room " + best);
                roomFailed_ = false;
                lobbyStep_ = LobbyStep::Joining;
                stepSince_ = Now();
                return;
            }
        }
        // Nothing listed (the list only names rooms that changed since the lobby opened): the
        // pickers, then a random match, which opens a room of the race picked when none has room.
        GestionGame* g = State(world_);
        if (Shown(lobby.RoomListPanel)) Press(PanelButton(lobby.RoomListPanel, "BtnBack"));
        lobbyStep_ = g && g->Keys <= 0 ? LobbyStep::Random : LobbyStep::Pickers;
        stepSince_ = Now();
        return;
    }
    case LobbyStep::Pickers:
        if (since < kRowSettle) return;
        if (!SetPickers(lobby)) {
            if (since > kListWait * 3) lobbyStep_ = LobbyStep::Wait;   // the panels went somewhere else: start over
            return;
        }
        if (createDirect_) {
            if (Press(PanelButton(lobby.CreateRoomPanel, "BtnCreate"))) {
                Say("creating a room of " + options_.level + " for " + std::to_string(options_.players) + " players");
                roomFailed_ = false;
                lobbyStep_ = LobbyStep::Joining;
                stepSince_ = Now();
            }
            return;
        }
        Press(PanelButton(lobby.CreateRoomPanel, "BtnBack"));
        lobbyStep_ = LobbyStep::Random;
        stepSince_ = Now();
        return;
    case LobbyStep::Random:
        if (since < kRowSettle || !Shown(lobby.SelectionPanel)) {
            if (since > kListWait * 3) lobbyStep_ = LobbyStep::Wait;
            return;
        }
        if (Press(PanelButton(lobby.SelectionPanel, "BtnRandom"))) {
            Say("asking for a random match");
            roomFailed_ = false;
            lobbyStep_ = LobbyStep::Joining;
            stepSince_ = Now();
        }
        return;
    case LobbyStep::Joining:
        // A failed join or create puts the selection panel back: look again.
        if ((roomFailed_ || since > kListWait * 3) && Shown(lobby.SelectionPanel)) {
            lobbyStep_ = LobbyStep::Wait;
            stepSince_ = phaseSince_ = Now();
        }
        return;
    }
}

bool OnlineAutopilot::SetPickers(LobbyMainPanel& lobby) {
    if (!Shown(lobby.CreateRoomPanel)) {
        if (Shown(lobby.SelectionPanel)) Press(PanelButton(lobby.SelectionPanel, "BtnNewMatch"));
        return false;
    }
    // The two pickers, as a player sets them; their change handlers fill the lobby's choice.
    auto* pickers = world_.FindObjectOfType<ListLevelMulti>();
    sk::GameObject* playersList = PanelButton(lobby.CreateRoomPanel, "ListPlayers");
    auto* counts = playersList ? playersList->GetComponent<sk::Dropdown>() : nullptr;
    auto* levels = pickers ? pickers->listLvl.get() : nullptr;
    auto pick = [](sk::Dropdown* list, const std::string& text) {
        if (!list) return false;
        for (size_t i = 0; i < list->options.size(); ++i)
            if (list->options[i].text == text) {
                list->SetValue(static_cast<int>(i));
                return true;
            }
        return false;
    };
    if (!pick(levels, options_.level) || !pick(counts, std::to_string(options_.players))) {
        Stop(2, options_.level + " for " + std::to_string(options_.players) + " players is not on the create panel");
        return false;
    }
    // An option that was already chosen raises no change: the caption is what counts.
    if (pickers && lobby.room_Name != options_.level) pickers->SetLevel();
    if (pickers && lobby.nb_Players != options_.players) pickers->SetNbPlayers();
    return true;
}

void OnlineAutopilot::InRoom(LobbyMainPanel& lobby) {
    sk::net::NetworkService* net = Net();
    if (!net || !net->InRoom()) return;
    if (Wall() - meetWall_ > kMeetLimit) {
        Stop(3, "the room " + roomName_ + " never filled up and started");
        return;
    }
    if (Now() - phaseSince_ < kRowSettle) return;
    const sk::net::NetRoom* room = net->CurrentRoom();
    if (room && (PunManager::LevelOfRoom(room->name) != options_.level || room->maxPlayers != options_.players)) {
        createDirect_ = true;   // a random match led here: the next try makes the room
        Press(PanelButton(lobby.InsideRoomPanel, "BtnLeave"));   // not the race asked for
        return;
    }
    // Alone for long: another racer may have made its own room at the same moment. Not so in
    // the room a race was run in: after Race again the others come back to it from their result
    // (or new players join it), so it waits there as a player would; leaving would split them up.
    if (net->Players().size() <= 1 && !(room && room->name == rematchRoom_)) {
        if (aloneSince_ < 0.0) {
            aloneSince_ = Now();
            aloneLimit_ = kAloneMin + std::uniform_real_distribution<double>(0.0, kAloneSpread)(rng_);
        } else if (Now() - aloneSince_ > aloneLimit_) {
            Say("alone in " + roomName_ + ": looking for another room");
            aloneSince_ = -1.0;
            Press(PanelButton(lobby.InsideRoomPanel, "BtnLeave"));
            return;
        }
    } else {
        aloneSince_ = -1.0;
    }
    auto own = lobby.playerListEntries.find(net->LocalPlayer().actorNumber);
    auto* row = own != lobby.playerListEntries.end() && own->second ? own->second->GetComponent<PlayerListEntry>() : nullptr;
    if (row && !row->isPlayerReady && (readyPressed_ < 0.0 || Now() - readyPressed_ > 1.0)) {
        if (Press(row->PlayerReadyButton.get())) readyPressed_ = Now();
        return;
    }
    if (lobby.StartGameButton && Shown(sk::Ref<sk::GameObject>(&lobby.StartGameButton->gameObject())) &&
        (startPressed_ < 0.0 || Now() - startPressed_ > 2.5)) {
        if (Press(lobby.StartGameButton.get())) {
            startPressed_ = Now();
            Say("starting the race");
        }
    }
}

void OnlineAutopilot::InRace() {
    if (Wall() - phaseWall_ > raceLimit_) {
        Stop(3, "the race on " + options_.level + " never reached its result screen");
        return;
    }
    auto* race = world_.FindObjectOfType<GestionneurMultiplayer>();
    if (!race) return;
    Trace();
    sk::GameObject* hero = race->player.get();
    auto* racer = hero ? hero->GetComponent<PersonnageMultiplayer>() : nullptr;
    if (!hero || !racer || !race->PartieLancer) return;
    if (!racing_) {
        racing_ = true;
        Say("racing " + options_.level);
    }
    if (racer->Gagner || racer->playerOut) return;   // done: parked until the race ends
    if (options_.giveUp) {
        GiveUp(*hero);
        return;
    }
    if (StepOut(*hero, *racer)) return;
    AutopilotSteering::Run run;
    run.hero = hero;
    run.running = true;
    // A stone thrown in a race hits its own thrower as often as the target: the race is won at
    // the flag, not by throwing.
    run.throwStones = false;
    run.level = race->LevelActuel.get();
    run.stars = race->StarsRecolter;
    run.pommes = race->nombre_Pomme;
    run.bananes = race->nombre_Banane;
    steering_.Drive(world_, run, script_);
}

// A flag or star reached while untouchable (a shield, the grace after a hit) does not count, and
// a character standing in it never enters it again: step out, wait for the grace to end, and go
// back in. True while the bot is doing so (the steering is left out for the frame).
bool OnlineAutopilot::StepOut(sk::GameObject& hero, const PersonnageMultiplayer& racer) {
    const glm::vec3 pos = hero.transform.position();
    auto flat = [](glm::vec3 v) {
        v.y = 0.0f;
        return v;
    };
    glm::vec3 nearest(0.0f);
    float best = 1e9f;
    auto consider = [&](const sk::GameObject& o) {
        if (!o.activeInHierarchy() || o.destroying()) return;
        const float d = glm::length(flat(o.transform.position() - pos));
        if (d < best) {
            best = d;
            nearest = o.transform.position();
        }
    };
    if (sk::GameObject* flag = world_.Find("PointArriver")) consider(*flag);
    for (sk::GameObject* f : world_.FindGameObjectsWithTag("Finish")) consider(*f);
    if (!racer.finisDeRecolter)
        for (StarsScript* st : world_.FindObjectsOfType<StarsScript>())
            if (st->piece_valable) consider(st->gameObject());
    const double now = Now();
    if (best > 1.5f) atGoalSince_ = -1.0;
    else if (atGoalSince_ < 0.0) atGoalSince_ = now;
    // Standing on it for long without it counting: out and in again.
    if (atGoalSince_ >= 0.0 && now - atGoalSince_ > 2.0) {
        stepOutUntil_ = now + 0.8;
        atGoalSince_ = -1.0;
    }
    const bool wait = racer.Intouchable && best < 3.0f;
    if (!wait && now >= stepOutUntil_) return false;
    glm::vec3 away = flat(pos - nearest);
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : glm::vec3(0.0f, 0.0f, -1.0f);
    if (best < 3.0f || now < stepOutUntil_) {
        script_.SetAxis("Horizontal", away.x);
        script_.SetAxis("Vertical", away.z);
    }
    return true;
}

// Runs off the course, the nearest way to the water, and again after every respawn.
void OnlineAutopilot::GiveUp(sk::GameObject& hero) {
    auto* move = hero.GetComponent<Deplacement>();
    auto* physics = world_.GetSystem<sk::PhysicsWorld>();
    if (!move || !move->PartieLancer || move->TempsRepriseApresChute) return;
    // Water touched while untouchable counts for nothing, and the character would stay in it.
    if (auto* racer = hero.GetComponent<PersonnageMultiplayer>(); racer && racer->Intouchable) return;
    const glm::vec3 pos = hero.transform.position();
    auto dry = [&](const glm::vec3& p) {
        if (!physics) return true;
        for (const sk::RaycastHit& hit : physics->RaycastAll(p + glm::vec3(0.0f, 3.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 12.0f)) {
            sk::GameObject* o = hit.gameObject();
            if (!o || o == &hero || o->transform.IsChildOf(hero.transform) || o->CompareTag("Player")) continue;
            return !o->CompareTag("Ocean");
        }
        return false;
    };
    const double now = Now();
    // A respawn (a jump of the character) or a way that led nowhere: look again.
    const bool moved = glm::length(pos - lastPos_) > 6.0f;
    if (lastMoveCheck_ < 0.0 || moved || glm::length(waterDir_) < 0.5f) {
        // The ways to a spot with no ground under it, shortest first.
        waterWays_.clear();
        for (int a = 0; a < 16; ++a) {
            const float r = glm::radians(22.5f * static_cast<float>(a));
            const glm::vec3 d(std::cos(r), 0.0f, std::sin(r));
            for (float step = 1.0f; step < 40.0f; step += 1.0f)
                if (!dry(pos + d * step)) {
                    waterWays_.push_back({step, d});
                    break;
                }
        }
        std::sort(waterWays_.begin(), waterWays_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        waterTry_ = 0;
        waterDir_ = waterWays_.empty() ? glm::vec3(1.0f, 0.0f, 0.0f) : waterWays_.front().second;
        waterAt_ = pos + waterDir_ * (waterWays_.empty() ? 10.0f : waterWays_.front().first);
        bestToWater_ = glm::length(pos - waterAt_);
        lastMoveCheck_ = now;
    } else if (now - lastMoveCheck_ > 1.5) {
        // No nearer to the water for a while (a wall, an edge that holds): jump, then the next way.
        const float d = glm::length(pos - waterAt_);
        if (d > bestToWater_ - 1.0f) {
            jumpAt_ = now;
            if (++waterTry_ < waterWays_.size()) {
                waterDir_ = waterWays_[waterTry_].second;
                waterAt_ = pos + waterDir_ * waterWays_[waterTry_].first;
            } else {
                waterDir_ = glm::vec3(0.0f);   // every way tried: start over from here
            }
            bestToWater_ = glm::length(pos - waterAt_);
        } else {
            bestToWater_ = d;
        }
        lastMoveCheck_ = now;
    }
    lastPos_ = pos;
    script_.SetAxis("Horizontal", waterDir_.x);
    script_.SetAxis("Vertical", waterDir_.z);
    if (jumpAt_ >= 0.0 && now - jumpAt_ < 0.1) script_.Tap(sk::Key::Space);
}

void OnlineAutopilot::OnResult(Finish& finish) {
    GestionGame* g = State(world_);
    if (!g || reported_) return;
    if (!finish.paid() || finish.countingUp()) return;
    if (paidAt_ < 0.0) paidAt_ = Now();
    // The result screen settles the keys as it opens and again after its advert: the line comes
    // once both have had their turn.
    if (Now() - paidAt_ < kResultSettle || Now() - phaseSince_ < kResultSettle) return;
    reported_ = true;
    const bool in = !g->Abandonner;
    const bool won = in && g->PlayerWinner;
    lastLine_ = "RACE " + options_.level + (won ? " won" : in ? " placed" : " lost") +
                " place=" + std::to_string(in ? g->positionFinishMulti : 0) + " keys_won=" + std::to_string(in ? g->KeysWin : 0) +
                " keys=" + std::to_string(g->Keys);
    if (options_.onLine) options_.onLine(lastLine_);
    // The standings as the result screen shows them, top to bottom.
    if (auto* table = world_.FindObjectOfType<Classement>())
        for (const ClassementRow* row : table->Rows())
            if (options_.onLine) options_.onLine("STANDING " + Classement::Describe(*row));
    if (racesAgain_ < options_.raceAgain && Press(world_.Find("BtnRaceAgain"))) {
        // Back to the room for another race: every step starts over, with time to meet again.
        ++racesAgain_;
        rematchRoom_ = roomName_;
        reported_ = false;
        paidAt_ = -1.0;
        meetWall_ = Wall();
        Say("racing again");
        return;
    }
    Stop(0, "");
}

}  // namespace skarvel

#pragma once
// A room as one device sees it, for the race overview and the match-status panel: the offline
// service with a player list (the local player first, the master), players who join, leave and
// publish counters, and a record of the rooms created, the lobby moves and the scenes loaded for
// all. Every change is announced to the receivers at once, as the service would at its next poll.

#include <string>
#include <vector>

#include "services/network/OfflineNetworkService.h"

namespace skarvel::test {

class RaceHudRoom final : public sk::net::OfflineNetworkService {
public:
    struct Created {
        std::string name;
        sk::net::RoomOptions options;
    };

    // A room of `players` players ("P1".."Pn", user ids "user-1".."user-n") holding at most
    // `maxPlayers`; the local player is P1.
    RaceHudRoom(int players, int maxPlayers) {
        room.name = "A4";
        room.maxPlayers = maxPlayers;
        for (int i = 0; i < players; ++i) Join();
    }

    sk::net::NetRoom room;
    bool inRoom = true;
    bool inLobby = false;
    std::vector<Created> created;
    std::vector<std::string> loadedForAll;
    int randomJoins = 0;
    int lobbyJoins = 0;
    int lobbyLeaves = 0;
    int roomLeaves = 0;

    // A new player; the first one is the local player and the master.
    const sk::net::NetPlayer& Join() {
        sk::net::NetPlayer p;
        p.actorNumber = ++lastActor_;
        p.nickname = "P" + std::to_string(p.actorNumber);
        p.userId = "user-" + std::to_string(p.actorNumber);
        p.isLocal = players_.empty();
        p.isMasterClient = players_.empty();
        players_.push_back(p);
        room.playerCount = static_cast<int>(players_.size());
        for (auto* r : Receivers()) r->OnPlayerEnteredRoom(players_.back());
        return players_.back();
    }
    // Gives a player the name they typed (before the game reads the room).
    void Rename(int actor, const std::string& nickname) {
        for (sk::net::NetPlayer& pl : players_)
            if (pl.actorNumber == actor) pl.nickname = nickname;
    }
    void Leave(int actor) {
        for (auto it = players_.begin(); it != players_.end(); ++it)
            if (it->actorNumber == actor) {
                const sk::net::NetPlayer gone = *it;
                players_.erase(it);
                room.playerCount = static_cast<int>(players_.size());
                for (auto* r : Receivers()) r->OnPlayerLeftRoom(gone);
                return;
            }
    }
    void Publish(int actor, const sk::net::Properties& p) {
        for (sk::net::NetPlayer& pl : players_)
            if (pl.actorNumber == actor) {
                std::vector<std::string> keys;
                for (auto& [k, v] : p) {
                    pl.properties[k] = v;
                    keys.push_back(k);
                }
                const sk::net::NetPlayer now = pl;
                for (auto* r : Receivers()) r->OnPlayerPropertiesUpdate(now, keys);
                return;
            }
    }

    void AddCallbacks(sk::net::NetworkCallbacks* r) override { receivers_.push_back(r); }
    void RemoveCallbacks(sk::net::NetworkCallbacks* r) override { std::erase(receivers_, r); }
    bool IsConnected() const override { return true; }
    bool JoinLobby() override {
        ++lobbyJoins;
        return true;
    }
    bool LeaveLobby() override {
        ++lobbyLeaves;
        return true;
    }
    bool InLobby() const override { return inLobby; }
    bool CreateRoom(const std::string& name, const sk::net::RoomOptions& options) override {
        created.push_back({name, options});
        return true;
    }
    bool JoinRandomRoom() override {
        ++randomJoins;
        return true;
    }
    bool LeaveRoom() override {
        ++roomLeaves;
        return true;
    }
    bool InRoom() const override { return inRoom; }
    const sk::net::NetRoom* CurrentRoom() const override { return inRoom ? &room : nullptr; }
    const std::vector<sk::net::NetPlayer>& Players() const override { return players_; }
    const sk::net::NetPlayer& LocalPlayer() const override { return players_.front(); }
    const sk::net::NetPlayer* FindPlayer(int actor) const override {
        for (const auto& p : players_)
            if (p.actorNumber == actor) return &p;
        return nullptr;
    }
    const sk::net::NetPlayer* MasterClient() const override { return &players_.front(); }
    bool IsMasterClient() const override { return true; }
    bool SetLocalPlayerProperties(const sk::net::Properties& p) override {
        Publish(players_.front().actorNumber, p);
        return true;
    }
    bool ClearLocalPlayerProperties() override { return true; }
    bool LoadSceneForAll(const std::string& scene) override {
        loadedForAll.push_back(scene);
        return true;
    }

private:
    std::vector<sk::net::NetworkCallbacks*> Receivers() const { return receivers_; }

    std::vector<sk::net::NetPlayer> players_;
    std::vector<sk::net::NetworkCallbacks*> receivers_;
    int lastActor_ = 0;
};

}  // namespace skarvel::test

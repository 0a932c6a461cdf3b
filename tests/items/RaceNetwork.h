/*
 * Plays the room service for one device without a network: it reports a joined room and writes
 * down each spawn, remote call and removal, but carries none of them out. A spawn returns a new id
 * and builds no object, and a remote call reaches nobody, so a test must invoke the receiving
 * method itself. The `master` flag answers both the master client and the ownership question.
 */
#pragma once
// A room as one racer's device sees it, for the race branches of the pickups and the bonus manager:
// the offline service, recording what the device asks of it and answering as master client or not.

#include <string>
#include <vector>

#include "services/network/OfflineNetworkService.h"

namespace skarvel::test {

class RaceNetwork final : public sk::net::OfflineNetworkService {
public:
    struct SpawnCall {
        std::string name;
        glm::vec3 at;
        // True for SpawnRoomObject, false for Spawn; it tells the room's objects from a player's
        // own.
        bool room;
    };
    struct Call {
        sk::net::ViewId id;
        std::string method;
        sk::net::RpcTarget target;
    };

    bool master = true;
    std::vector<SpawnCall> spawns;
    std::vector<Call> calls;
    std::vector<sk::net::ViewId> destroyed;
    sk::net::Properties localProperties;

    bool IsConnected() const override { return true; }
    bool InRoom() const override { return true; }
    bool IsMasterClient() const override { return master; }
    bool SetLocalPlayerProperties(const sk::net::Properties& p) override {
        // Merges by key: a repeated key takes the new value and the others stay.
        for (auto& [k, v] : p) localProperties[k] = v;
        return true;
    }
    bool ClearLocalPlayerProperties() override { return true; }
    sk::net::ViewId Spawn(const std::string& n, const glm::vec3& at, const glm::quat&) override {
        spawns.push_back({n, at, false});
        // Incremented before use, so the first id is 101.
        return {++lastId_};
    }
    sk::net::ViewId SpawnRoomObject(const std::string& n, const glm::vec3& at, const glm::quat&) override {
        spawns.push_back({n, at, true});
        return {++lastId_};
    }
    bool Destroy(sk::net::ViewId id) override {
        destroyed.push_back(id);
        return true;
    }
    bool IsMine(sk::net::ViewId) const override { return master; }
    bool RemoteCall(sk::net::ViewId id, const std::string& m, sk::net::RpcTarget t,
                    const std::vector<sk::net::RpcArg>& = {}) override {
        calls.push_back({id, m, t});
        return true;
    }

    size_t Spawned(const std::string& name, bool room) const {
        size_t n = 0;
        // Each comparison adds 1 or 0.
        for (auto& s : spawns) n += s.name == name && s.room == room;
        return n;
    }

private:
    int32_t lastId_ = 100;
};

}  // namespace skarvel::test

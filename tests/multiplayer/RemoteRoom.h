/*
 * Keeps the room's objects in a map by view id and lets a test act as the rest of the network.
 * Methods that announce do so synchronously, after the map or flag has changed, so a receiver that
 * asks back already sees the new state. Put and Move change the map silently and are noticed only
 * by code that reads it. In the other direction, SetObjectPose and Destroy record what the device
 * asked for.
 */
#pragma once
// A room's network objects as one device sees them, in memory: objects with owners, their poses,
// spawns and despawns and remote calls announced to the receivers when a test says so, and a
// record of the poses and despawns the device asks for.

#include <algorithm>
#include <map>
#include <vector>

#include "services/network/NetworkCallbacks.h"
#include "services/network/OfflineNetworkService.h"

namespace skarvel::test {

class RemoteRoom final : public sk::net::OfflineNetworkService {
public:
    static constexpr int kLocal = 1;   // this device's player, the master client unless told
    // Writing this directly changes the answers silently; BecomeMaster() also tells the receivers.
    bool master = true;
    std::map<int32_t, sk::net::NetObject> objects;
    std::vector<std::pair<sk::net::ViewId, glm::vec3>> sentPoses;
    std::vector<sk::net::ViewId> destroyRequests;

    // An object that exists in the room without any announcement (there before the scene).
    const sk::net::NetObject& Put(int32_t id, const std::string& name, int owner, glm::vec3 at = glm::vec3(0.0f)) {
        sk::net::NetObject o;
        o.viewId = {id};
        o.templateName = name;
        o.ownerActor = owner;
        o.creatorActor = owner;
        o.position = at;
        return objects[id] = o;
    }
    void Spawn(int32_t id, const std::string& name, int owner, glm::vec3 at = glm::vec3(0.0f)) {
        const sk::net::NetObject o = Put(id, name, owner, at);
        Each([&](sk::net::NetworkCallbacks& c) { c.OnObjectSpawned(o); });
    }
    void Despawn(int32_t id) {
        auto it = objects.find(id);
        if (it == objects.end()) return;
        // Copied before the erase, because receivers still need the object's data while
        // FindObject() already gives null. An unknown id has returned above without an
        // announcement.
        const sk::net::NetObject o = it->second;
        objects.erase(it);
        Each([&](sk::net::NetworkCallbacks& c) { c.OnObjectDestroyed(o); });
    }
    void GiveTo(int32_t id, int owner) {
        sk::net::NetObject& o = objects.at(id);
        const int before = o.ownerActor;
        o.ownerActor = owner;
        Each([&](sk::net::NetworkCallbacks& c) { c.OnOwnershipChanged(o, before); });
    }
    // The id is not checked against the map, so a test can address an object that does not exist.
    // The default sender, 2, is another player than kLocal.
    void Call(int32_t id, const std::string& method, int sender = 2) {
        sk::net::RemoteCallEvent e;
        e.viewId = {id};
        e.method = method;
        e.senderActor = sender;
        Each([&](sk::net::NetworkCallbacks& c) { c.OnRemoteCall(e); });
    }
    void BecomeMaster() {
        master = true;
        sk::net::NetPlayer me;
        me.actorNumber = kLocal;
        me.isLocal = true;
        me.isMasterClient = true;
        Each([&](sk::net::NetworkCallbacks& c) { c.OnMasterClientSwitched(me); });
    }
    void Leave() {
        objects.clear();
        Each([](sk::net::NetworkCallbacks& c) { c.OnLeftRoom(); });
    }
    void Move(int32_t id, glm::vec3 at) { objects.at(id).position = at; }
    size_t Receivers() const { return receivers_.size(); }

    // Receivers are held as plain pointers and not owned, so each must be removed before it is
    // destroyed.
    void AddCallbacks(sk::net::NetworkCallbacks* r) override { receivers_.push_back(r); }
    void RemoveCallbacks(sk::net::NetworkCallbacks* r) override { std::erase(receivers_, r); }
    bool IsConnected() const override { return true; }
    bool InRoom() const override { return true; }
    bool IsMasterClient() const override { return master; }
    bool IsMine(sk::net::ViewId id) const override {
        auto it = objects.find(id.value);
        if (it == objects.end()) return false;
        // Owner 0 means the room itself, whose objects fall to the master client: with master
        // false, an object of owner 0 is nobody's here.
        return it->second.ownerActor == kLocal || (it->second.ownerActor == 0 && master);
    }
    const sk::net::NetObject* FindObject(sk::net::ViewId id) const override {
        auto it = objects.find(id.value);
        return it == objects.end() ? nullptr : &it->second;
    }
    std::vector<sk::net::NetObject> Objects() const override {
        std::vector<sk::net::NetObject> all;
        for (auto& [id, o] : objects) all.push_back(o);
        return all;
    }
    bool SetObjectPose(sk::net::ViewId id, const glm::vec3& p, const glm::quat& r) override {
        // A pose for another's object is refused and not recorded, so sentPoses holds only
        // accepted ones.
        if (!IsMine(id)) return false;
        objects.at(id.value).position = p;
        objects.at(id.value).rotation = r;
        sentPoses.emplace_back(id, p);
        return true;
    }
    bool ObjectPose(sk::net::ViewId id, glm::vec3& p, glm::quat& r) const override {
        const sk::net::NetObject* o = FindObject(id);
        if (!o) return false;
        p = o->position;
        r = o->rotation;
        return true;
    }
    bool Destroy(sk::net::ViewId id) override {
        // The object stays in the map; it goes only when the test calls Despawn().
        destroyRequests.push_back(id);
        return true;
    }

private:
    template <class F>
    void Each(F f) {
        // A receiver may add or remove receivers while being called, so the loop runs over a copy.
        // One removed meanwhile is skipped by the lookup, and one added hears only the next
        // announcement.
        const std::vector<sk::net::NetworkCallbacks*> now = receivers_;
        for (auto* r : now)
            if (std::find(receivers_.begin(), receivers_.end(), r) != receivers_.end()) f(*r);
    }
    std::vector<sk::net::NetworkCallbacks*> receivers_;
};

}  // namespace skarvel::test

#pragma once
// What the room service tells the game. Every call comes from inside NetworkService::Poll(), on
// the game's frame loop; nothing here is called from another thread. Override what you need.

#include <string>
#include <vector>

#include "services/network/NetworkTypes.h"

namespace sk::net {

class NetworkCallbacks {
public:
    virtual ~NetworkCallbacks() = default;

    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(DisconnectCause) {}
    virtual void OnJoinedLobby() {}
    virtual void OnLeftLobby() {}
    // Changed entries only; an entry closed, hidden or removed is to be dropped from a list.
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>&) {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(RoomFailure, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(RoomFailure, const std::string& /*message*/) {}
    virtual void OnJoinRandomFailed(RoomFailure, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(const NetPlayer&) {}
    virtual void OnPlayerLeftRoom(const NetPlayer&) {}
    virtual void OnMasterClientSwitched(const NetPlayer& /*newMaster*/) {}
    virtual void OnPlayerPropertiesUpdate(const NetPlayer&, const std::vector<std::string>& /*changedKeys*/) {}
    virtual void OnRoomPropertiesUpdate(const std::vector<std::string>& /*changedKeys*/) {}
    // A scene to load: the master client loaded it for all (and automatic sync is on, or this is
    // the master), or this client loaded one outside a room.
    virtual void OnSceneLoadRequested(const std::string& /*scene*/) {}
    virtual void OnObjectSpawned(const NetObject&) {}
    virtual void OnObjectDestroyed(const NetObject&) {}
    virtual void OnOwnershipChanged(const NetObject&, int /*previousOwner*/) {}
    virtual void OnRemoteCall(const RemoteCallEvent&) {}
    // The room countdown started from "StartTime" has run out.
    virtual void OnCountdownExpired() {}
    virtual void OnRequestRefused(NetRequest, RefuseReason) {}
};

} // namespace sk::net

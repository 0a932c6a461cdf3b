/*
 * Turns network callbacks into lines of text and drives clients and server from the test's own
 * thread. A TestServer runs the rooms on a thread of its own, while a TestClient moves only when
 * it is polled, so its callbacks reach the Recorder inside PumpUntil or PumpFor. ConnectClient and
 * SetUpRoom are built on that pump: each makes a request, then polls until the client's state
 * shows the result. A test then compares the recorded lines, or reads the room entries and calls
 * kept beside them.
 */
#include "NetTestSupport.h"

namespace sk::net::test {

// The enum's value is the index, so this table must list the names in the order of the enum's
// declaration and grow with it. A new value put in the middle would shift the names after it. The
// three tables below follow the same rule.
const char* Name(RoomFailure f) {
    static const char* names[] = {"NameTaken", "RoomFull", "RoomClosed", "RoomNotFound",
                                  "NoMatchFound", "AlreadyInRoom", "Invalid", "NotConnected", "ServerBusy"};
    return names[static_cast<int>(f)];
}

const char* Name(NetRequest r) {
    static const char* names[] = {"Hello", "CreateRoom", "JoinRoom", "JoinRandomRoom", "SetPlayerProperties",
                                  "SetRoomProperties", "SetRoomFlags", "LoadScene", "Spawn", "Destroy",
                                  "TransferOwnership", "RemoteCall", "Lobby", "LeaveRoom"};
    return names[static_cast<int>(r)];
}

const char* Name(RefuseReason r) {
    static const char* names[] = {"NameTaken", "RoomFull", "RoomClosed", "RoomNotFound", "NoMatch", "NotInRoom",
                                  "AlreadyInRoom", "NotAllowed", "Invalid", "TooMany", "VersionMismatch", "ServerBusy"};
    return names[static_cast<int>(r)];
}

const char* Name(DisconnectCause c) {
    static const char* names[] = {"ClientRequest", "ServerUnreachable", "ConnectionLost", "DroppedByServer",
                                  "VersionMismatch"};
    return names[static_cast<int>(c)];
}

// rfind with position 0 can match only at the start of the line, so the prefix "owner:7:" finds
// "owner:7:2" but not a line that holds it further on.
std::vector<std::string> Recorder::Starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

// The entries are appended, not replaced: a room listed in two updates is in the vector twice
// until Clear. The line itself has no names, so a test can count updates without knowing their
// contents.
void Recorder::OnRoomListUpdate(const std::vector<RoomInfo>& list) {
    lines.push_back("roomList");
    rooms.insert(rooms.end(), list.begin(), list.end());
}

namespace {
std::string Joined(const std::vector<std::string>& keys) {
    std::string s;
    for (const std::string& k : keys) s += (s.empty() ? "" : ",") + k;
    return s;
}
} // namespace

// Only the names of the changed keys are recorded, joined by commas in the order they came; a test
// that wants the values reads them from the client.
void Recorder::OnPlayerPropertiesUpdate(const NetPlayer& p, const std::vector<std::string>& keys) {
    lines.push_back("playerProps:" + std::to_string(p.actorNumber) + ":" + Joined(keys));
}

void Recorder::OnRoomPropertiesUpdate(const std::vector<std::string>& keys) { lines.push_back("roomProps:" + Joined(keys)); }

void Recorder::OnObjectSpawned(const NetObject& o) {
    lines.push_back("spawned:" + std::to_string(o.viewId.value) + ":" + o.templateName);
}

// The line takes the owner from the object as it stands during the callback, and the int argument
// is left out. View 7 now owned by actor 2 gives "owner:7:2".
void Recorder::OnOwnershipChanged(const NetObject& o, int) {
    lines.push_back("owner:" + std::to_string(o.viewId.value) + ":" + std::to_string(o.ownerActor));
}

// The line holds the method alone, for checks of order; the whole event goes into calls, for
// checks of its other fields.
void Recorder::OnRemoteCall(const RemoteCallEvent& call) {
    lines.push_back("rpc:" + call.method);
    calls.push_back(call);
}

void Recorder::OnRequestRefused(NetRequest r, RefuseReason why) {
    lines.push_back(std::string("refused:") + Name(r) + ":" + Name(why));
}

rooms::RoomServerSettings TestServer::Defaults() {
    rooms::RoomServerSettings s;
    s.port = 0;                // a port of its own, so parallel test processes never meet
    s.lobbyInterval = 0.02;
    return s;
}

// A failed start throws with the server's reason, so a test never goes on with a TestServer that
// isn't running.
TestServer::TestServer(rooms::RoomServerSettings settings) : thread_(std::move(settings)) {
    std::string error;
    if (!thread_.Start(&error)) throw std::runtime_error("test server: " + error);
}

namespace {
NetworkSettings ClientSettings(uint16_t port, const std::string& userId) {
    NetworkSettings s;
    s.userId = userId;
    s.port = port;
    s.embedServerOnLoopback = false;
    s.timeoutMs = 3000;
    return s;
}
} // namespace

TestClient::TestClient(uint16_t port, const std::string& nickname, const std::string& userId)
    : net(ClientSettings(port, userId)) {
    // The recorder is attached before anything connects, so the first callbacks are recorded too.
    net.AddCallbacks(&rec);
    if (!nickname.empty()) net.SetNickname(nickname);
}

// The condition is looked at after each poll and before the deadline, so even with zero seconds
// there is one poll and one check. It runs on the caller's thread between polls and may read the
// clients freely.
bool PumpUntil(std::initializer_list<TestClient*> clients, const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        for (TestClient* c : clients) c->net.Poll();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void PumpFor(std::initializer_list<TestClient*> clients, double seconds) {
    const std::vector<TestClient*> list(clients);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        for (TestClient* c : list) c->net.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool ConnectClient(TestClient& c) {
    return c.net.ConnectUsingSettings() && PumpUntil({&c}, [&] { return c.net.IsConnected(); });
}

// The others join one at a time, in list order, each in the room before the next connects. Only
// the creator and the one joining are polled, so earlier joiners may still have callbacks to
// receive at their next poll. The last wait is on the creator's player list: with two others it
// must reach three. Each wait has its own five seconds.
bool SetUpRoom(const std::string& room, int max, TestClient& creator, std::initializer_list<TestClient*> others) {
    if (!ConnectClient(creator) || !creator.net.CreateRoom(room, {max, true, true})) return false;
    if (!PumpUntil({&creator}, [&] { return creator.net.InRoom(); })) return false;
    for (TestClient* c : others) {
        if (!ConnectClient(*c) || !c->net.JoinRoom(room)) return false;
        if (!PumpUntil({&creator, c}, [&] { return c->net.InRoom(); })) return false;
    }
    // Everyone has seen everyone enter.
    return PumpUntil({&creator}, [&] { return creator.net.Players().size() == others.size() + 1; });
}

} // namespace sk::net::test

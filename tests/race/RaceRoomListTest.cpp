// A room whose race has started is no room to join: a player looking for a match on the same
// server (a client of its own, in the lobby) does not find it in the list, a quick match passes
// it by and a join by its name is refused as closed. Once its racer is back in the room (Race
// again) it is listed and joinable again, and its racer waits in it for company.

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "race/RaceBench.h"
#include "services/network/EnetNetworkService.h"

namespace skarvel::test {
namespace {

constexpr int kStartKeys = 5;

// A player in the lobby: the room list as the game's lobby keeps it, and the last refusal.
class Onlooker : public sk::net::NetworkCallbacks {
public:
    explicit Onlooker(int port) : net_(Settings(port)) { net_.AddCallbacks(this); }
    ~Onlooker() override { net_.RemoveCallbacks(this); }

    // Polls until `done` holds; false after `seconds` (only a bound on the wait).
    bool Until(const std::function<bool()>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            net_.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    bool EnterLobby() {
        if (!net_.IsConnected() && (!net_.ConnectUsingSettings() || !Until([&] { return net_.IsConnected(); }, 10.0)))
            return false;
        lists_ = 0;
        if (!net_.InLobby()) rooms_.clear();   // the join sends the whole list again
        return net_.InLobby() || (net_.JoinLobby() && Until([&] { return net_.InLobby() && lists_ > 0; }, 10.0));
    }
    // Whether the list offers `room` now, and with how many players in it.
    bool Offers(const std::string& room, int* players = nullptr) const {
        auto it = rooms_.find(room);
        if (it == rooms_.end() || !it->second.isOpen || !it->second.isVisible) return false;
        if (players) *players = it->second.playerCount;
        return true;
    }
    sk::net::EnetNetworkService& net() { return net_; }
    std::string failure;   // "join:<why>" or "random:<why>"

    void OnRoomListUpdate(const std::vector<sk::net::RoomInfo>& list) override {
        ++lists_;
        for (const sk::net::RoomInfo& r : list)
            if (r.removedFromList) rooms_.erase(r.name);
            else rooms_[r.name] = r;
    }
    void OnJoinRoomFailed(sk::net::RoomFailure why, const std::string&) override {
        failure = std::string("join:") + sk::net::FailureText(why);
    }
    void OnJoinRandomFailed(sk::net::RoomFailure why, const std::string&) override {
        failure = std::string("random:") + sk::net::FailureText(why);
    }

private:
    static sk::net::NetworkSettings Settings(int port) {
        sk::net::NetworkSettings s;
        s.port = port;
        s.embedServerOnLoopback = false;
        s.timeoutMs = 5000;
        return s;
    }
    sk::net::EnetNetworkService net_;
    std::map<std::string, sk::net::RoomInfo> rooms_;
    int lists_ = 0;
};

// The room a racer said it entered last ("in room NAME").
std::string RoomOf(const Racer& r) {
    const std::string err = r.Err();
    const size_t at = err.rfind("in room ");
    if (at == std::string::npos) return "";
    return err.substr(at + 8, err.find_first_of(" \n", at + 8) - at - 8);
}

TEST(RaceRoomList, ARacingRoomIsNeitherListedNorJoinableAndComesBackWhenItsRacerDoes) {
    RaceBench bench("roomlist");
    ASSERT_TRUE(bench.serving());
    bench.AddRacer("Ana", kStartKeys);
    bench.AddRacer("Bob", kStartKeys);
    // Ana races again after the first race; Bob goes, so Ana waits in the room alone.
    ASSERT_TRUE(bench.Launch(0, "E4", 2, {"--race-again", "1", "--timeout", "280"}));
    ASSERT_TRUE(bench.WaitForMessage(0, "in room", 30.0)) << bench.Report();
    const std::string room = RoomOf(bench.racer(0));
    ASSERT_FALSE(room.empty()) << bench.Report();

    Onlooker onlooker(bench.port());
    ASSERT_TRUE(onlooker.EnterLobby());
    ASSERT_TRUE(onlooker.Until([&] { return onlooker.Offers(room); }, 10.0)) << "a waiting room is listed";

    ASSERT_TRUE(bench.Launch(1, "E4", 2));
    for (size_t i = 0; i < 2; ++i) ASSERT_TRUE(bench.WaitForMessage(i, "racing E4", 90.0)) << bench.Report();
    EXPECT_TRUE(onlooker.Until([&] { return !onlooker.Offers(room); }, 10.0)) << "the racing room is still listed";

    // A join by name (a pick from a list seen a moment before) is refused and says why; a quick
    // match does not land in the race either.
    ASSERT_TRUE(onlooker.net().JoinRoom(room));
    ASSERT_TRUE(onlooker.Until([&] { return !onlooker.failure.empty() || onlooker.net().InRoom(); }, 10.0));
    EXPECT_EQ(onlooker.failure, "join:the room is closed");
    onlooker.failure.clear();
    ASSERT_TRUE(onlooker.net().JoinRandomRoom());
    ASSERT_TRUE(onlooker.Until([&] { return !onlooker.failure.empty() || onlooker.net().InRoom(); }, 10.0));
    EXPECT_FALSE(onlooker.net().InRoom()) << "a quick match joined the race";
    EXPECT_EQ(onlooker.failure, "random:no open room with a free place");

    // Bob leaves after his result; Ana presses Race again and waits in the room, which the list
    // offers again with its one player.
    // The onlooker keeps its link alive meanwhile: a silent client is dropped by the server.
    ASSERT_TRUE(onlooker.Until([&] { return bench.racer(0).Err().find("racing again") != std::string::npos; }, 240.0))
        << bench.Report();
    ASSERT_TRUE(onlooker.EnterLobby());
    int players = 0;
    EXPECT_TRUE(onlooker.Until([&] { return onlooker.Offers(RoomOf(bench.racer(0)), &players) && players == 1; }, 30.0))
        << "the room is not offered again\n" << bench.Report();
    // Alone there, she waits for someone to come, as a player would, in the room she raced in,
    // past the few seconds after which a lone racer in a fresh room looks for another.
    EXPECT_EQ(RoomOf(bench.racer(0)), room);
    const auto watchEnd = std::chrono::steady_clock::now() + std::chrono::seconds(12);
    onlooker.Until([&] { return std::chrono::steady_clock::now() > watchEnd || !onlooker.Offers(room); }, 15.0);
    EXPECT_TRUE(onlooker.Offers(room, &players) && players == 1) << "she left the room\n" << bench.Report();
    const std::string said = bench.racer(0).Err();
    EXPECT_EQ(said.find("looking for another room", said.find("racing again")), std::string::npos) << bench.Report();
    bench.racer(0).process.Kill();
    bench.WaitAll(30.0);
}

}  // namespace
}  // namespace skarvel::test

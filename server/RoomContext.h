#pragma once
// What every part of the room logic shares: the way out, the settings and the counters.

#include "server/Outbox.h"
#include "server/RoomServerSettings.h"
#include "server/ServerStats.h"

namespace sk::rooms {

struct RoomContext {
    Outbox& out;
    const RoomServerSettings& settings;
    ServerStats& stats;

    // Counts a refused request and tells its sender.
    void Refuse(ClientSession& s, proto::Request request, proto::Reason reason) {
        ServerStats::Add(stats.refused);
        out.Send(s, proto::s2c::Refused{request, reason});
    }
    void Log(const std::string& line) { out.Log(line); }
};

} // namespace sk::rooms

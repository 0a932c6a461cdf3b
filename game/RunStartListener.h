#pragma once
// Told when a single-player level is about to start (a tile, Next or Replay pressed), before the
// attempt is spent or anything of the save changes: what records runs listens here.

#include <string>

namespace skarvel {

class RunStartListener {
public:
    virtual ~RunStartListener() = default;
    virtual void OnRunStarting(const std::string& level) = 0;
};

}  // namespace skarvel

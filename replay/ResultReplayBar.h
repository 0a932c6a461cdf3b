#pragma once
// The result screen's corner for recorded runs: the run's time against the level's best ("New
// best!" when beaten) and "Watch replay", which opens the run just played in a window of its own
// (nothing of the save changes while it plays).

#include <string>

#include "engine/core/Component.h"

namespace sk {
class Text;
}

namespace skarvel {

class ReplayRecorder;

class ResultReplayBar : public sk::Component {
public:
    ResultReplayBar();

    sk::Ref<sk::Text> TxtBest;
    sk::Ref<sk::GameObject> BtnWatch;

    void Start() override;
    void Update() override;
    // The button: plays the level's last run in a new window.
    void WatchReplay();

    // What the corner says of a run: "New best! 19.5 s", "19.5 s, best 18.2 s (+1.3 s)", "".
    static std::string Summary(bool won, bool newBest, double seconds, double previousBest);

private:
    ReplayRecorder* Recorder();
    int seen_ = 0;
    std::string level_;
};

}  // namespace skarvel

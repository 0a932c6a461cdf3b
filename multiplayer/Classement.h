#pragma once
// The race standings on the result screen: one row per racer, in place order, the same on every
// device of the room because every row is read from what each racer published for itself. The
// table follows the room while the result is up: a late outcome moves the rows, a racer who goes
// back to the menu keeps its row. Outside a race it stays hidden.
//
// Each row reads "1st  Ana  6/6  0:42.3  +2": the stars (or fruit) count against what the level
// asks, "-" for the time of a racer still running at the end ("out" for a racer out), and the keys
// the race paid or took.
// The local racer's row carries the player's own picture; every row is tinted in its racer's
// colour, the one its name tag and overview panel wear in the race.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "services/network/NetworkCallbacks.h"

namespace sk::net {
class NetworkService;
}

namespace skarvel {

class ClassementRow;
struct RacerStanding;
struct ParametreLevels;

class Classement : public sk::Component, public sk::net::NetworkCallbacks {
public:
    ~Classement() override;

    sk::TemplateRef RowPrefab;           // one racer's row
    sk::Ref<sk::GameObject> content;     // where the rows go, top to bottom
    float rowHeight = 44.0f;

    void Start() override;
    void OnDestroy() override;
    void OnPlayerPropertiesUpdate(const sk::net::NetPlayer& player, const std::vector<std::string>& keys) override;
    void OnPlayerLeftRoom(const sk::net::NetPlayer& player) override;

    // Rebuilds the rows from the standings as they are now.
    void Refresh();
    // The rows as shown, top to bottom.
    std::vector<ClassementRow*> Rows() const;
    // A row as one line of text: "1st Ana 6/6 0:42.3 +2".
    static std::string Describe(const ClassementRow& row);
    // What a racer collected, as its row shows it: against the level's targets when it asks.
    static std::string Taken(const RacerStanding& r, const ParametreLevels* level);

private:
    sk::net::NetworkService* Net() const;

    sk::net::NetworkService* listening_ = nullptr;
    std::vector<sk::Ref<sk::GameObject>> rows_;
};

}  // namespace skarvel

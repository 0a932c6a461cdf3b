#pragma once
// The race result banner of "FinishLevel": the player's picture, its place (the first in green,
// the others in their own colour) or its loss, and the key settlement. A player who was out (disqualified, or gave up) pays one key; every other racer is
// paid the keys the race granted. The level result screen beside it pays the same keys again
// after its advert; the game state's key lock lets only the first change of the moment through,
// so this banner, which settles before the first frame, is the one that counts.
//
// "Race again" takes the player back into the room it raced in, where every racer who pressed it
// marks ready again and the master client starts the next race on the same level. The result
// clears the player's ready and loaded flags as it opens, so nobody is raced again without asking.
//
// Outside a race the banner stays hidden and touches nothing.

#include "engine/core/Component.h"
#include "engine/data/FieldCodec.h"

namespace sk {
class Image;
class Text;
}  // namespace sk

namespace skarvel {

class GestionGame;

class FinishLevelMulti : public sk::Component {
public:
    FinishLevelMulti();

    sk::Ref<sk::GameObject> CanvasGagner;
    sk::Ref<sk::GameObject> CanvasPhoto;   // the picture's canvas
    sk::Ref<sk::GameObject> particle;      // celebration
    sk::Ref<GestionGame> gestionneur;
    bool abandonner = false;               // the game state's flag as the race left it
    sk::Ref<sk::Text> TxtKeys, TxtInfoGagner;
    sk::Ref<sk::Image> PhotoP;
    sk::Ref<sk::Image> Background;
    sk::Color greenColor{0.05f, 0.3f, 0.1f, 0.9f};
    sk::Color redColor{0.35f, 0.05f, 0.05f, 0.9f};
    sk::Color placedColor{0.1f, 0.2f, 0.35f, 0.9f};   // a racer in, behind the first

    sk::Ref<sk::GameObject> BtnRaceAgain;   // shown while the player is still in the race's room

    void Start() override;
    // The banner's menu button.
    void GotoMenu();
    // "Race again": back to the race's room, for the same level with whoever else presses it.
    void RaceAgain();

    // This result's keys were paid or taken here.
    bool settled() const { return settled_; }

private:
    GestionGame* Game();
    // The local racer's own colour in this race.
    sk::Color OwnColor() const;

    bool settled_ = false;
};

}  // namespace skarvel

#pragma once
// The menu's character picker: shows the chosen character of the two and switches between them;
// the second one only once it is unlocked. The choice is stored when the picker closes.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sk {
class Text;
}

namespace skarvel {

class GestionGame;
class LevelGame;

class GestionPlayers : public sk::Component {
public:
    GestionPlayers();

    sk::Ref<GestionGame> gestion;
    sk::Ref<sk::GameObject> p1;
    sk::Ref<sk::GameObject> p2;
    std::vector<sk::Ref<sk::GameObject>> Elements;   // animated in when the picker opens
    sk::Ref<sk::GameObject> CadenatP2;               // lock icon on the second character
    sk::Ref<sk::GameObject> btn;                     // the arrow pressed (played in after a switch)
    sk::Ref<sk::Text> TxtLockHint;                   // says what unlocks the second character

    // "Win D5 to unlock the second runner" (the level whose win unlocks it), from the catalogue.
    static std::string LockHint(const LevelGame* catalogue);

    // Both arrows switch between the two characters.
    void NextPlayer(sk::GameObject* btn);
    void BackPlayer(sk::GameObject* btn);
    void AnimeUI();

    void Start() override;

private:
    void Switch(sk::GameObject* pressed);
    void ShowLockHint();
};

}  // namespace skarvel

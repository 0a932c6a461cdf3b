#pragma once
// One player's card on the match-status panel: the room's head count and the ready mark.

#include <string>

#include "engine/core/Component.h"

namespace sk {
class Button;
class Text;
}  // namespace sk

namespace skarvel {

class IdentitePlayer : public sk::Component {
public:
    std::string id;   // the player's user id
    sk::Ref<sk::Text> TxtGrade;
    sk::Ref<sk::Text> TxtReady;
    sk::Ref<sk::Button> BtnRemove;
};

}  // namespace skarvel

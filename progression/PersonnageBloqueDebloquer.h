#pragma once
// A character of the choice carousel: whether it can be played, and its card (name, speed, jump
// and slide ratings) written into its info text.

#include <string>

#include "engine/core/Component.h"

namespace sk {
class Text;
}

namespace skarvel {

class PersonnageBloqueDebloquer : public sk::Component {
public:
    PersonnageBloqueDebloquer();

    bool Disponible = false;
    int index = 0;
    float vitesse = 0.0f;
    std::string saut;
    std::string glisser;
    sk::Ref<sk::GameObject> infoTxT;   // carries the card's Text

    // Writes the card: "Name : LION\nSpeed : 80%\nJump : HIGH\nSlide : LOW" for a speed of 8.
    void InfoPerso();
    // The card's text for a character named `name`.
    static std::string CardText(const std::string& name, float vitesse, const std::string& saut,
                                const std::string& glisser);

    void Start() override;
};

}  // namespace skarvel

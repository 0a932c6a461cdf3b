#pragma once
// The menu's server line: the room server the online button connects to (the stored
// "ServerAddress", loopback by default, or the run's --server), shown in a text entry the player
// can change. A good "HOST:PORT" (or "HOST", on the default port) is remembered in the save and
// used from the next connection on; anything else is refused in red and nothing changes.

#include <string>

#include "engine/core/Component.h"

namespace sk {
class InputField;
class Text;
}  // namespace sk

namespace skarvel {

class ChoixServeur : public sk::Component {
public:
    sk::Ref<sk::InputField> champ;   // the address
    sk::Ref<sk::Text> TxtEtat;       // what became of the last entry
    void Start() override;
    // The entry's end of edit: takes the typed address.
    void SetServeur(const std::string& text);

private:
    void Say(const std::string& text, bool ok);
};

}  // namespace skarvel

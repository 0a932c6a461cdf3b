#pragma once
// The menu asks a new player for a name, once: until a name is in the save (typed here, or given
// by the social login) a small panel over the profile badge offers a text entry and OK. The name
// is what the other racers see online; it is stored at once and the panel goes for good. The rest
// of the menu stays usable while it is up.

#include <string>

#include "engine/core/Component.h"

namespace sk {
class InputField;
class Text;
}  // namespace sk

namespace skarvel {

class DemandeNom : public sk::Component {
public:
    DemandeNom();

    static constexpr size_t kLongest = 16;   // characters of a name

    sk::Ref<sk::GameObject> PanelNom;   // the question, shown while no name is saved
    sk::Ref<sk::InputField> champ;      // the name being typed
    sk::Ref<sk::Text> nameUser;         // the profile badge's name

    void Start() override;
    // OK, or Enter in the entry: keeps the typed name when there is one.
    void Valider();
    void SetNom(const std::string& text);

    // The name as it is kept: spaces around it dropped, cut to kLongest characters; "" for none.
    static std::string Clean(const std::string& text);
};

}  // namespace skarvel

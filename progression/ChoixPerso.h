#pragma once
// The character-choice carousel: one character shown at a time, arrows to the next and the
// previous one (wrapping round both ways), a padlock over a character that cannot be played and
// the play button only for one that can.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"

namespace skarvel {

class ChoixPerso : public sk::Component {
public:
    ChoixPerso();

    std::vector<sk::Ref<sk::GameObject>> ListePersonnages = std::vector<sk::Ref<sk::GameObject>>(7);
    int index = 0;
    sk::Ref<sk::GameObject> Cadenat;
    sk::Ref<sk::GameObject> BtnPlay;
    sk::TemplateRef ElementDecort;

    void next();
    void back();
    // The play button: the shown character becomes the player's ("Personnage") and the menu
    // opens again. Does nothing for a character that cannot be played.
    void Jouer();
    // Back to the menu without changing the character.
    void Retour();

    void Start() override;
    void Update() override;

private:
    void ShowCurrent();
    void Hide(int i);
    int Count() const { return static_cast<int>(ListePersonnages.size()); }
};

}  // namespace skarvel

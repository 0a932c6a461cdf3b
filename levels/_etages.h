#pragma once
// A floor record. The game state holds ten of them and names them 'A' to 'J' at start-up; floors
// are otherwise told apart by the first letter of level names.

namespace skarvel {

struct _etages {
    bool Etat = false;      // floor state
    char16_t Nom = u'\0';   // the floor's letter
    int Difficulter = 0;    // difficulty
    int Etoile = 0;         // stars
};

}  // namespace skarvel

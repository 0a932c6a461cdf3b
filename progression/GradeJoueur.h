#pragma once
// The player's grade, a title that follows the number of keys owned, and the tint it gives the
// menu's status panel. It sits next to the game state and keeps nothing of its own in the save.

#include <string>

#include "engine/core/Component.h"
#include "engine/data/FieldCodec.h"

namespace skarvel {

class GradeJoueur : public sk::Component {
public:
    std::string grade;                 // last computed grade ("" until the first GetGrade)
    sk::Ref<sk::GameObject> PanelGrade2;   // the status panel "PanelStatut"
    sk::Color ClrDebutant, ClrAmateur, ClrConfirmer, ClrPro, ClrMaitre, ClrElite;

    // Computes the grade from the keys of the game state on the same object, keeps and returns it.
    std::string GetGrade();
    // Tints "PanelStatut" for the last computed grade; an unknown grade leaves it as it is.
    void SetColorPanel();

    // The grade of a key count: "Beginner" (below 20, negatives too), "Amateur" (20), "Confirmed"
    // (50), "Pro" (100), "Master" (250), "Elite" (1000 and more).
    static const char* GradeForKeys(int keys);
    // The tint of a grade text, or null for a text that is no grade.
    const sk::Color* TintFor(const std::string& gradeText) const;
};

}  // namespace skarvel

#pragma once
// The coin shop of the main menu. Each article row asks for a confirmation (or plays the refusal
// cue when the player cannot afford it); confirming adds the bundle to the inventory, takes the
// coins, saves the game state and plays the success cue. Row tints (affordable or not) are worked
// out once, when the shop is filled.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/data/FieldCodec.h"
#include "progression/Marchandises.h"

namespace skarvel {

class GestionGame;
class GestionneurMusique;
class Menu;
class prefabMarchandise;

class Shopping : public sk::Component {
public:
    Shopping();

    std::vector<Marchandises> marchandises;     // article list, in row order
    sk::TemplateRef prefab;                     // row template (carries prefabMarchandise)
    sk::Ref<sk::GameObject> content;            // parent of the rows
    sk::Ref<sk::GameObject> PanelConfirme;      // confirmation panel
    sk::Ref<Menu> menuUI;
    sk::Ref<GestionGame> gestionneur;
    sk::Ref<GestionneurMusique> gestionSon;
    sk::Color Clrdispo{1.0f, 1.0f, 1.0f, 1.0f};      // affordable row
    sk::Color ClrNonDispo{0.55f, 0.55f, 0.55f, 1.0f}; // too expensive row

    // The pending purchase (kept after the panel closes, replaced by the next confirmation).
    std::string _nom;
    int _prix = 0;
    int _qte = 0;

    // A row's button: refuses, or stores the purchase and opens the confirmation.
    void ConfirmeAcheterAvecCoins(int qte, int prix, const std::string& nom);
    // The confirmation's confirm button.
    void Buy();
    // The confirmation's cancel button.
    void AnnuleConfirmation();
    // Builds one row per article under `content`, tinted by what the player can afford now.
    void FillShop();

    const std::vector<sk::Ref<prefabMarchandise>>& rows() const { return rows_; }

    void Start() override;

private:
    GestionGame* Game();
    GestionneurMusique* Music();
    void CloseConfirmation();
    void PlayTextEffect(const std::string& nom);
    sk::Sequence HideConfirmationLater();

    std::vector<sk::Ref<prefabMarchandise>> rows_;
};

}  // namespace skarvel

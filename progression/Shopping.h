#pragma once
// The coin shop of the main menu. Each article row asks for a confirmation (or plays the refusal
// cue and says "Not enough coins" when the player cannot afford it); confirming adds the bundle to
// the inventory, takes the coins, saves the game state and plays the success cue. One confirmation
// buys once: clicks on the confirm button while the panel closes buy nothing more. Row tints
// (affordable or not) follow the coins after every purchase.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/data/FieldCodec.h"
#include "progression/Marchandises.h"

namespace sk {
class Text;
}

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
    sk::Ref<sk::Text> txtQuestion;              // the confirmation's question: the article and its price
    sk::Ref<sk::Text> txtInfo;                  // the shop's info line, where a refusal is said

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
    // Tints every row by what the player can afford now.
    void RepaintRows();
    // Whether a confirmation is open and not yet answered.
    bool confirming() const { return confirming_; }
    // The confirmation's question for an article ("Buy 5 Turbo\nfor 200 coins?").
    static std::string Question(int qte, int prix, const std::string& nom);

    const std::vector<sk::Ref<prefabMarchandise>>& rows() const { return rows_; }

    void Start() override;

private:
    GestionGame* Game();
    GestionneurMusique* Music();
    void CloseConfirmation();
    void PlayTextEffect(const std::string& nom);
    sk::Sequence HideConfirmationLater();
    sk::Sequence RestoreInfoLater();

    std::vector<sk::Ref<prefabMarchandise>> rows_;
    bool confirming_ = false;
    std::string infoText_;     // the info line as the scene wrote it
    int refusals_ = 0;         // refusals said since the info line was last restored
};

}  // namespace skarvel

#pragma once
// Jobs: long-running counted tasks with rewards. Gameplay raises the per-level deed counters;
// every save of the game state adds them to each job's stored progress (capped at its total) and
// clears them, so each deed counts once. The jobs panel lists a row per job; a complete job can be
// claimed once per total.
//
// Store keys (integers): the job name holds its progress; the name followed by its total
// ("Jumps100") is 1 once the reward for that total was claimed, so raising a total in the scene
// makes the job claimable again while its progress stays.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/ui/PictureRef.h"
#include "progression/ParametreJob.h"

namespace sk {
class Text;
class Image;
class Button;
class SettingsStore;
}  // namespace sk

namespace skarvel {

class GestionGame;

class GestionneurJobs : public sk::Component {
public:
    GestionneurJobs();

    std::vector<ParametreJob> Jobs;

    // Deed counters of the level being played.
    int Jb_jump = 0;
    int Jb_turbo = 0;
    int Jb_finder = 0;
    int Jb_magnet = 0;
    int Jb_ambulance = 0;
    int Jb_animal = 0;
    int Jb_Slide = 0;
    int Jb_players = 0;
    int Jb_ArrowRouge = 0;
    int Jb_ArrowBleu = 0;

    sk::Ref<GestionGame> gestion;
    sk::TemplateRef prefabJob;                 // the row template (carries JobPrefab)
    sk::Ref<sk::GameObject> positionPrefabJobs;  // parent of the rows
    sk::Ref<sk::GameObject> Conteneur;         // the jobs panel
    sk::Ref<sk::GameObject> panelSee;          // detail popup
    sk::Ref<sk::Text> txtSee;
    sk::Ref<sk::Image> imgSee;
    sk::Ref<sk::Button> btnClaim;
    sk::PictureRef spTurbo, spMagnet, spFinder, spCubeMagic, spCoins, spLife;
    int jobSelectionner = -1;                  // the job shown in the detail popup (position in Jobs)

    void SpawnJobs();
    void LoadSauvegarde();
    // Adds the counters to the stored progress and clears them; the caller flushes the store.
    void Save();
    void SaveJobs(const std::string& name, int count, bool rewarded, int total);
    void Claim();
    void ResetAllCompteur();
    void Close();
    void ClosePanelSee();

    // The counter that feeds a job name, or null for a name no deed raises.
    int* CounterFor(const std::string& jobName);
    // The reward picture of a kind.
    const sk::PictureRef& SpriteFor(Recompenses kind) const;

    void Start() override;

private:
    GestionGame* Gestion();
    sk::SettingsStore* Store();
    // The particle effect on the menu counter the reward goes to.
    void PlayRewardEffect(Recompenses kind);
};

}  // namespace skarvel

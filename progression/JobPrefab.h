#pragma once
// One row of the jobs panel: the job's description, its reward picture and amount, and a gauge
// that fills up to the progress each time the row is shown. Its button opens the detail popup,
// from which a complete job is claimed.

#include <string>

#include "engine/core/Component.h"

namespace sk {
class Text;
class Image;
class Button;
}  // namespace sk

namespace skarvel {

class GestionneurJobs;
struct ParametreJob;

class JobPrefab : public sk::Component {
public:
    JobPrefab();

    std::string nom;
    int Total = 0;
    int obtenu = 0;                 // progress shown
    int quantiteRecompense = 0;
    sk::Ref<sk::Image> img;         // reward picture
    sk::Ref<sk::Image> jauge;       // fill gauge
    sk::Ref<sk::Text> txtDescription;
    sk::Ref<sk::Text> txtQuantite;  // "progress/total"
    sk::Ref<sk::Button> btn;        // opens the detail popup
    sk::Ref<GestionneurJobs> gestion;
    bool Add = false;               // the gauge animation runs
    float index = 0.0f;             // the animated count
    int jobSelectionner = -1;       // the job's position in the manager's list
    int reward = 0;                 // claimed flag read from the store
    bool disponible = false;        // claimable

    // First opening: takes the job `jobIndex` of `owner`.
    void Fill(GestionneurJobs& owner, int jobIndex);
    // Later openings: the progress and claimed state again.
    void Refresh(const ParametreJob& job);
    // Fills and shows the detail popup for this row.
    void Seepanel();

    void OnEnable() override;
    void Update() override;

private:
    void ReadClaimed();
    void ShowQuantite(int shown, bool complete);
};

}  // namespace skarvel

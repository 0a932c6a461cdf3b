#include "game/RegisterGame.h"

#include "engine/data/ComponentRegistry.h"
#include "game/DontDestroy.h"
#include "game/GestionGame.h"
#include "game/NbEssai.h"
#include "levels/LevelGame.h"
#include "progression/GestionneurJobs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace skarvel {

void RegisterGameComponents(sk::ComponentRegistry& registry) {
    // The menu, selection controller and music manager are looked up by type when missing, so
    // the scene need not name them.
    registry.Register<GestionGame>("GestionGame")
        .Field("maxNb_essai", &GestionGame::maxNb_essai)
        .Field("TousLesLevels", &GestionGame::TousLesLevels)
        .Field("personnage", &GestionGame::personnage)
        .Field("CanvasLoadBar", &GestionGame::CanvasLoadBar)
        .Field("ProgresseBar", &GestionGame::ProgresseBar)
        .Field("PanelGrade", &GestionGame::PanelGrade)
        .Field("JobsPanel", &GestionGame::JobsPanel)
        .Field("jobs", &GestionGame::jobs);
    registry.Register<NbEssai>("NbEssai")
        .Field("textInfo", &NbEssai::textInfo)
        ;
    registry.Register<DontDestroy>("DontDestroy");
}

}  // namespace skarvel

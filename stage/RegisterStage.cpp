// Registration of the stage set-up with the fields "MainGame" sets. The play managers, the booster
// manager, the pause panel and the HUD icon animations are referenced once their types exist.

#include "stage/RegisterStage.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "stage/FinishLevelActions.h"
#include "stage/FinishRegistry.h"
#include "stage/GestionCamera.h"
#include "stage/PauseRegistry.h"

#include "player/GestionneurOnePlayer.h"
#include "multiplayer/GestionneurMultiplayer.h"
#include "player/AnimationIcon.h"
#include "player/GestionneurBooster.h"
#include "stage/Pause.h"

namespace skarvel {

// Makes one pass over the registry: two components are described by their own functions,
// FinishLevelActions needs no fields, and GestionCamera is described here in full.
void RegisterStageComponents(sk::ComponentRegistry& registry) {
    registry.Register<FinishLevelActions>("FinishLevelActions");
    RegisterFinish(registry);
    RegisterPause(registry);
    // The returned handle is kept so that further fields can be added in separate statements
    // below. Members set at run time, such as level, target, gestionneurBonus and the spawn
    // positions, have no entry.
    auto t = registry.Register<GestionCamera>("GestionCamera");
    t.Required("Camera", &GestionCamera::Camera)
        .Required("CanvasControl", &GestionCamera::CanvasControl)
        .Required("SpawnAfterCollisionCar", &GestionCamera::SpawnAfterCollisionCar)
        .Required("ImgBanane", &GestionCamera::ImgBanane)
        .Required("ImgPomme", &GestionCamera::ImgPomme)
        .Required("FlecheFinder", &GestionCamera::FlecheFinder)
        .Required("ImgGOTO", &GestionCamera::ImgGOTO)
        .Required("Prefab_Piece", &GestionCamera::Prefab_Piece)
        .Required("Prefab_Stars", &GestionCamera::Prefab_Stars)
        .Required("Prefab_Finish", &GestionCamera::Prefab_Finish)
        .Required("Prefab_Fruit", &GestionCamera::Prefab_Fruit)
        .Required("Content_PrefabDefis", &GestionCamera::Content_PrefabDefis)
        .Required("signalisation", &GestionCamera::signalisation)
        .Required("vignette", &GestionCamera::vignette);
    // These five refer to other components instead of plain objects, pictures or templates, which
    // is why their headers are included above. The key is spelled GestionneurOneplayer, like the
    // member, while the type is GestionneurOnePlayer; scene data has to use the member's spelling.
    t.Required("GestionneurOneplayer", &GestionCamera::GestionneurOneplayer);
    t.Required("GestionneurMulti", &GestionCamera::GestionneurMulti);
    t.Required("AnimationIconMainGame", &GestionCamera::AnimationIconMainGame);
    t.Required("boosters", &GestionCamera::boosters);
    t.Required("GestionPause", &GestionCamera::GestionPause);
}

}  // namespace skarvel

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

// Pause gets its fields in RegisterPause and GestionCamera gets them below, so a new member that
// scenes are to set must be added at the place that registers its type.
void RegisterStageComponents(sk::ComponentRegistry& registry) {
    // Registered by name alone, with no Field call, so this registration offers scene data no
    // field to set.
    registry.Register<FinishLevelActions>("FinishLevelActions");
    RegisterFinish(registry);
    RegisterPause(registry);
    // The value returned by Register is kept because GestionCamera's fields are added over several
    // statements, all of which extend this one registration.
    auto t = registry.Register<GestionCamera>("GestionCamera");
    t.Field("Camera", &GestionCamera::Camera)
        .Field("CanvasControl", &GestionCamera::CanvasControl)
        .Field("SpawnAfterCollisionCar", &GestionCamera::SpawnAfterCollisionCar)
        .Field("ImgBanane", &GestionCamera::ImgBanane)
        .Field("ImgPomme", &GestionCamera::ImgPomme)
        .Field("FlecheFinder", &GestionCamera::FlecheFinder)
        .Field("ImgGOTO", &GestionCamera::ImgGOTO)
        .Field("Prefab_Piece", &GestionCamera::Prefab_Piece)
        .Field("Prefab_Stars", &GestionCamera::Prefab_Stars)
        .Field("Prefab_Finish", &GestionCamera::Prefab_Finish)
        .Field("Prefab_Fruit", &GestionCamera::Prefab_Fruit)
        .Field("Content_PrefabDefis", &GestionCamera::Content_PrefabDefis)
        .Field("signalisation", &GestionCamera::signalisation)
        .Field("vignette", &GestionCamera::vignette);
    // This field and the four after it work like the chain above: the string is the key, and the
    // member pointer tells Field which member and type to bind.
    t.Field("GestionneurOneplayer", &GestionCamera::GestionneurOneplayer);
    t.Field("GestionneurMulti", &GestionCamera::GestionneurMulti);
    t.Field("AnimationIconMainGame", &GestionCamera::AnimationIconMainGame);
    t.Field("boosters", &GestionCamera::boosters);
    t.Field("GestionPause", &GestionCamera::GestionPause);
}

}  // namespace skarvel

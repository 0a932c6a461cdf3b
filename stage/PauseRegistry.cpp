/*
 * Maps the type name and field names used in scene data onto the Pause component and its members,
 * through one chain of calls on the registry.
 */
#include "stage/PauseRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/GestionSon.h"
#include "stage/GestionCamera.h"
#include "stage/Pause.h"

namespace skarvel {

void RegisterPause(sk::ComponentRegistry& registry) {
    // Each member is found by its string, which is independent of the C++ name: after renaming a
    // member, scene data keeps loading only if the string stays as it was.
    registry.Register<Pause>("Pause")
        .Field("sounds", &Pause::sounds)
        .Field("gestionCamera", &Pause::gestionCamera)
        .Field("PanelPause", &Pause::PanelPause)
        .Field("CanvasControl", &Pause::CanvasControl)
        .Field("BtnReplayPause", &Pause::BtnReplayPause)
        .Field("BtnPause", &Pause::BtnPause)
        .Field("BtnAbandonner", &Pause::BtnAbandonner)
        .Field("BtnReplay", &Pause::BtnReplay)
        .Field("BtnReset", &Pause::BtnReset)
        .Field("PanelAbandonner", &Pause::PanelAbandonner)
        .Field("imgFillAmount", &Pause::imgFillAmount)
        .Field("FillAmout", &Pause::FillAmout)
        .Field("GO_BtnReplay", &Pause::GO_BtnReplay)
        .Field("GO_BtnReset", &Pause::GO_BtnReset)
        .Field("GO_BtnHome", &Pause::GO_BtnHome)
        .Field("GO_BtnVoirPub", &Pause::GO_BtnVoirPub);
}

}  // namespace skarvel

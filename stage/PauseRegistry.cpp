/*
 * Ties the field names used in scene data to the members of Pause, so that loading a scene can
 * fill them.
 */
#include "stage/PauseRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/GestionSon.h"
#include "stage/GestionCamera.h"
#include "stage/Pause.h"

namespace skarvel {

// gestion and player have no entry because they are filled at run time: Start looks up the first,
// the character's camera binding sets the second. FillAmout is the one plain Field; the object
// references are all Required.
void RegisterPause(sk::ComponentRegistry& registry) {
    registry.Register<Pause>("Pause")
        .Required("sounds", &Pause::sounds)
        .Required("gestionCamera", &Pause::gestionCamera)
        .Required("PanelPause", &Pause::PanelPause)
        .Required("CanvasControl", &Pause::CanvasControl)
        .Required("BtnReplayPause", &Pause::BtnReplayPause)
        .Required("BtnPause", &Pause::BtnPause)
        .Required("BtnAbandonner", &Pause::BtnAbandonner)
        .Required("BtnReplay", &Pause::BtnReplay)
        .Required("BtnReset", &Pause::BtnReset)
        .Required("PanelAbandonner", &Pause::PanelAbandonner)
        .Required("imgFillAmount", &Pause::imgFillAmount)
        .Field("FillAmout", &Pause::FillAmout)
        .Required("GO_BtnReplay", &Pause::GO_BtnReplay)
        .Required("GO_BtnReset", &Pause::GO_BtnReset)
        .Required("GO_BtnHome", &Pause::GO_BtnHome)
        .Required("GO_BtnVoirPub", &Pause::GO_BtnVoirPub);
}

}  // namespace skarvel

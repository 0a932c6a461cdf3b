/*
 * Ties the replay components to the type and field names that scene data uses, so those strings
 * must keep matching the data when a member is renamed.
 */
#include "replay/RegisterReplay.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "levels/Level.h"
#include "replay/BestTimeTag.h"
#include "replay/ResultReplayBar.h"

namespace skarvel {

void RegisterReplayComponents(sk::ComponentRegistry& registry) {
    registry.Register<BestTimeTag>("BestTimeTag").Field("tile", &BestTimeTag::tile);
    registry.Register<ResultReplayBar>("ResultReplayBar")
        .Field("TxtBest", &ResultReplayBar::TxtBest)
        .Field("BtnWatch", &ResultReplayBar::BtnWatch);
}

}  // namespace skarvel

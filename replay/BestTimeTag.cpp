/*
 * Writes the best time for a level tile into this object's text, asking the shelf again only when
 * the tile's level name changes.
 */
#include "replay/BestTimeTag.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "levels/Level.h"
#include "replay/ReplayShelf.h"

namespace skarvel {

std::string BestTimeTag::Label(double bestSeconds) {
    if (bestSeconds < 0.0) return "";
    char b[48];
    std::snprintf(b, sizeof b, "Best %.1f s", bestSeconds);
    return b;
}

void BestTimeTag::Start() {
    if (!tile)
        if (sk::Transform* parent = gameObject().transform.parent()) tile = sk::Ref<Level>(parent->gameObject().GetComponent<Level>());
}

void BestTimeTag::Update() {
    Level* level = tile.get();
    auto* text = GetComponent<sk::Text>();
    // Because shown_ starts as "\x01", even an empty level name differs at first and gets its
    // label set.
    if (!level || !text || level->NomLevel == shown_) return;
    shown_ = level->NomLevel;
    const auto shelf = ReplayShelf::Of(world());
    text->SetText(shelf ? Label(shelf->BestSeconds(shown_)) : "");
}

}  // namespace skarvel

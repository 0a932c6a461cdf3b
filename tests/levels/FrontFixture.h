#pragma once
// The real menu on a fresh or given save, with the lookups the front-end tests share.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "levels/GestionNiveau.h"
#include "levels/Level.h"
#include "levels/LevelGame.h"
#include "levels/Menu.h"
#include "levels/swipe.h"
#include "engine/ui/Scrollbar.h"

namespace skarvel::test {

// An existing player's save: furthest level, best stars per level name, anything else.
inline HeadlessOptions SaveWith(int indexLevel, std::vector<std::pair<std::string, int>> more = {}) {
    HeadlessOptions o;
    o.savedInts = {{"Level", indexLevel}, {"NewPlayer", 1}, {"BoxWelcome", 1}};
    for (auto& kv : more) o.savedInts.push_back(kv);
    return o;
}

inline Menu& TheMenu(HeadlessGame& g) {
    Menu* m = g.World().FindObjectOfType<Menu>(true);
    if (!m) {
        ADD_FAILURE() << "no Menu";
        std::abort();
    }
    return *m;
}

inline GestionNiveau& Selection(HeadlessGame& g) {
    GestionNiveau* n = g.World().FindObjectOfType<GestionNiveau>(true);
    if (!n) {
        ADD_FAILURE() << "no GestionNiveau";
        std::abort();
    }
    return *n;
}

// The tiles now in the strip (not being destroyed), in strip order.
inline std::vector<Level*> Tiles(HeadlessGame& g) {
    std::vector<Level*> out;
    Menu& m = TheMenu(g);
    if (!m.position) return out;
    for (sk::Transform* t : m.position->transform.children())
        if (!t->gameObject().destroying())
            if (auto* l = t->gameObject().GetComponent<Level>()) out.push_back(l);
    return out;
}

inline std::vector<std::string> TileNames(HeadlessGame& g) {
    std::vector<std::string> out;
    for (Level* l : Tiles(g)) out.push_back(l->NomLevel);
    return out;
}

inline std::string StarTotal(HeadlessGame& g) {
    Menu& m = TheMenu(g);
    return m.TxtNbEtoiles ? m.TxtNbEtoiles->text : std::string("<none>");
}

inline int StarImagesShown(HeadlessGame& g) {
    int n = 0;
    for (auto& img : TheMenu(g).etoileEtage)
        if (img && img->gameObject().activeSelf()) ++n;
    return n;
}

// Opens the solo selection and waits for the strip and its star total.
inline void OpenSelection(HeadlessGame& g) {
    TheMenu(g).LoadOfflineMode();
    g.RunFor(1.7);
}

}  // namespace skarvel::test

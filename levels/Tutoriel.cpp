#include "levels/Tutoriel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "levels/Menu.h"

namespace skarvel {

namespace {
void Show(const sk::Ref<sk::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

Tutoriel::Tutoriel() {
    OfferCall("InstructionSuivante", &Tutoriel::InstructionSuivante);
    OfferCall("Close", &Tutoriel::Close);
}

sk::GameObject* Tutoriel::Screen() {
    if (Menu* m = world().FindObjectOfType<Menu>(true); m && m->Tuto) return m->Tuto.get();
    if (panel && panel->transform.parent()) return &panel->transform.parent()->gameObject();
    return nullptr;
}

void Tutoriel::FirstPage() {
    touring_ = false;
    for (auto& page : tutoTab) Show(page, false);
    for (size_t k = 0; k < txtTuto.size(); ++k) Show(txtTuto[k], k == 0);
    i = 0;
    Show(panel, true);
}

void Tutoriel::Restart() {
    StopAllCoroutines();
    FirstPage();
    if (sk::GameObject* s = Screen()) s->SetActive(true);
}

void Tutoriel::Close() {
    StopAllCoroutines();
    Finish();
}

void Tutoriel::Finish() {
    FirstPage();   // ready for the next opening
    // The dimming sheet goes too: left up, it would swallow every click on the menu.
    if (sk::GameObject* s = Screen()) s->SetActive(false);
    if (Menu* m = world().FindObjectOfType<Menu>(true)) Show(m->PanelButton, true);
}

void Tutoriel::Start() { i = 0; }

void Tutoriel::InstructionSuivante() {
    if (txtTuto.empty()) return;
    const int last = static_cast<int>(txtTuto.size()) - 1;
    if (i >= last) {
        Show(txtTuto[0], true);
        if (last > 0) Show(txtTuto[last], false);
        i = 0;
        Show(panel, false);
        // The tour points at the main buttons: they show under the sheet, still out of reach.
        if (Menu* m = world().FindObjectOfType<Menu>(true)) Show(m->PanelButton, true);
        StartCoroutine(Tour());
        return;
    }
    Show(txtTuto[i + 1], true);
    Show(txtTuto[i], false);
    ++i;
}

sk::Sequence Tutoriel::Tour() {
    touring_ = true;
    for (size_t k = 0; k < tutoTab.size(); ++k) {
        sk::Ref<sk::GameObject> page = tutoTab[k];
        Show(page, true);
        co_await sk::WaitForSeconds{3.0f};
        Show(page, false);
    }
    Finish();   // the tour's own end: nothing left to stop
}

}  // namespace skarvel

/*
 * Turns a click on the row's button into a purchase request, parsing quantity and price back out
 * of the displayed texts.
 */
#include "progression/prefabMarchandise.h"

#include <charconv>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/Shopping.h"

namespace skarvel {

namespace {
// Reads the leading number only: "12x" gives 12, while an empty, non-numeric or overflowing text
// leaves 0.
int ReadInt(const sk::Ref<sk::Text>& t) {
    if (!t) return 0;
    int v = 0;
    const std::string& s = t->text;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}
}  // namespace

void prefabMarchandise::Start() {
    if (!btn) return;
    sk::Ref<prefabMarchandise> self(this);
    btn->onClick.AddListener([self] {
        if (self) self->OnClick();
    });
}

int prefabMarchandise::price() const { return ReadInt(txtprix); }

void prefabMarchandise::OnClick() {
    if (!shop) return;
    shop->ConfirmeAcheterAvecCoins(ReadInt(txtnombre), ReadInt(txtprix), txtNom ? txtNom->text : std::string());
}

}  // namespace skarvel

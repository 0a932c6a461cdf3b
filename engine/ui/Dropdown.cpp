/*
 * Keeps the chosen index, the open or closed list and the caption in step. Both setters go through
 * Set, which clamps the index, refreshes the caption and then notifies. A click only flips
 * expanded_; row rectangles are computed from the laid-out box whenever they are asked for, and
 * ChooseAt turns a point on one of them into a choice.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace sk {

// A bare string replaces the whole option, picture included, while an object writes only the keys
// it has. An unknown key is an error, so a misspelt one can't go unnoticed.
bool FieldCodec<DropdownOption>::Read(const Json& j, DropdownOption& v, LoadContext& ctx, std::string& err) {
    if (j.is_string()) return v = {j.get<std::string>(), {}}, true;
    if (!j.is_object()) return err = "expected an option text or { \"text\": ..., \"image\": ... }", false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "text") {
            if (!FieldCodec<std::string>::Read(*it, v.text, ctx, err)) return err = "'text': " + err, false;
        } else if (it.key() == "image") {
            if (!FieldCodec<PictureRef>::Read(*it, v.image, ctx, err)) return err = "'image': " + err, false;
        } else {
            return err = "unknown option key '" + it.key() + "'", false;
        }
    }
    return true;
}

void Dropdown::Set(int v, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0. An empty list gives 0, because clamp needs
    // an upper bound that is not below the lower one.
    v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    const bool changed = v != value_;
    value_ = v;
    // Runs even when the index is unchanged, since the option's text or picture may have been
    // edited.
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The index can lie outside the list, for example after InitValue; the caption is then blanked
    // instead of reading past the end.
    const DropdownOption* o =
        value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[static_cast<size_t>(value_)] : nullptr;
    if (Text* t = captionText.get()) t->text = o ? o->text : "";
    if (Image* i = captionImage.get()) {
        i->sprite = o ? o->image : PictureRef{};
        i->SetEnabled(o && !o->image.empty());
    }
}

void Dropdown::Show() {
    if (isActiveAndEnabled() && IsInteractable() && !options.empty()) expanded_ = true;
}

void Dropdown::Hide() { expanded_ = false; }

std::vector<UIRect> Dropdown::ItemRects() const {
    std::vector<UIRect> rows;
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!expanded_ || !rt || !rt->laidOut()) return rows;
    const UIRect box = rt->screenRect();
    const float h = itemHeight * std::abs(rt->frame().scale.y);
    const float total = h * static_cast<float>(options.size());
    // The list hangs below the box, or opens upwards when there is no room below but room above.
    const UISystem* ui = world().GetSystem<UISystem>();
    // Without a UISystem the height is treated as practically unlimited, so an upward list always
    // fits.
    const float screenTop = ui ? ui->screenSize().y : 1e9f;
    // Three rows of 30 need 90 pixels: a box whose bottom is at 50 would reach -40, so the list
    // opens upwards if the top edge plus 90 stays on screen. If neither side has room it hangs
    // below.
    const bool up = box.min.y - total < 0.0f && box.max.y + total <= screenTop;
    for (size_t i = 0; i < options.size(); ++i) {
        const float k = static_cast<float>(i);
        if (up) rows.push_back({{box.min.x, box.max.y + h * k}, {box.max.x, box.max.y + h * (k + 1.0f)}});
        else rows.push_back({{box.min.x, box.min.y - h * (k + 1.0f)}, {box.max.x, box.min.y - h * k}});
    }
    return rows;
}

bool Dropdown::ChooseAt(glm::vec2 p) {
    // The rows must be taken before Hide, because a closed list has none.
    const auto rows = ItemRects();
    Hide();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Contains(p)) {
            SetValue(static_cast<int>(i));
            return true;
        }
    return false;
}

// Brings an index stored unclamped by InitValue into range without running onValueChanged.
void Dropdown::Start() { SetValueWithoutNotify(value_); }

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    expanded_ ? Hide() : Show();
}

}  // namespace sk

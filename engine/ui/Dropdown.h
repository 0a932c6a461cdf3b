#pragma once
// A choice among options. A click opens the list: one row per option, itemHeight canvas units
// high and as wide as the dropdown, hanging below it (above it when the screen's bottom edge
// leaves no room) and drawn above every canvas. A click on a
// row chooses that option and closes the list; a click anywhere else only closes it. The caption
// text (and image) show the chosen option.

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIRect.h"

namespace sk {

struct DropdownOption {
    std::string text;
    PictureRef image;
    bool operator==(const DropdownOption&) const = default;
};

// JSON: "text" or { "text": "...", "image": "picture" }.
template <>
struct FieldCodec<DropdownOption> {
    static bool Read(const Json& j, DropdownOption& v, LoadContext& ctx, std::string& err);
};

class Dropdown : public Selectable, public PointerClickHandler {
public:
    std::vector<DropdownOption> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    UIEvent<int> onValueChanged;
    // The open list's look.
    float itemHeight = 30.0f;
    Color listColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color selectedItemColor{0.8f, 0.8f, 0.8f, 1.0f};
    Color itemTextColor{0.196f, 0.196f, 0.196f, 1.0f};
    int itemFontSize = 14;

    int value() const { return value_; }
    // Chooses an option (clamped to the list), shows it, runs onValueChanged if it changed.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void InitValue(int v) { value_ = v; }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<DropdownOption>& more);
    void ClearOptions();
    // Shows the chosen option's text and picture on the caption.
    void RefreshShownValue();

    bool expanded() const { return expanded_; }
    void Show();
    void Hide();
    // The open list's rows on screen, pixels (empty while closed or before the first layout).
    std::vector<UIRect> ItemRects() const;
    // Chooses the option under a screen point of the open list and closes it; false when the
    // point is on no row (the list closes all the same).
    bool ChooseAt(glm::vec2 screenPoint);

    void Start() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEvent&) override;

private:
    void Set(int v, bool notify);

    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace sk

#pragma once
// A one-line text entry (a room name, a player count). A click on it starts editing: typed text
// is added at the end (filtered by the content type, up to characterLimit characters), Backspace
// removes the last character, Enter or a press anywhere else ends editing. Its Text shows the
// value with a blinking caret while editing; the placeholder shows while the value is empty.
// onValueChanged runs at every change, onEndEdit once when editing ends (both with the value).
// It types what the world's Input reports for the frame; Type/Backspace/Submit do the same by code.

#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace sk {

enum class InputContent { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

class InputField : public Selectable, public PointerClickHandler, public DeselectHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;   // 0: no limit
    InputContent contentType = InputContent::Standard;
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;
    UIEvent<std::string> onSubmit;   // the edit ended with Enter (after onEndEdit): the form's OK

    const std::string& text() const { return text_; }
    // Replaces the value (filtered and cut like typed text) and runs onValueChanged if it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    // Data files set the stored value as is; it is filtered when the field starts.
    void InitText(const std::string& value) { text_ = value; }

    bool isFocused() const { return focused_; }
    // Starts editing (when the field can be used) / ends it, running onEndEdit.
    void ActivateInputField();
    void DeactivateInputField();

    // What a keyboard does while the field is being edited.
    void Type(std::string_view utf8);
    void Backspace();
    void Submit() { DeactivateInputField(); }

    void Start() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerClick(const PointerEvent&) override;
    void OnDeselect() override { DeactivateInputField(); }

private:
    std::string Filter(std::string_view utf8, const std::string& current) const;
    void Change(std::string next, bool notify);
    void Refresh();

    std::string text_;
    bool focused_ = false;
    double focusTime_ = 0.0;
};

}  // namespace sk

/*
 * Keeps the edited value as UTF-8 and funnels typed, pasted-in-code and initial text through one
 * filter before it is stored. While focused, Update feeds the frame's input to Type and Backspace,
 * whose edits go through Change, which stores, redraws and then notifies. Activation and
 * deactivation guard on focused_, so each edit ends with a single onEndEdit.
 */
#include "engine/ui/InputField.h"

#include <cctype>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

namespace sk {

namespace {

// The length of the UTF-8 sequence that starts with byte `c` (1 for stray continuation bytes).
size_t SequenceLength(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

// Rejected characters are skipped without using up the limit: "a1b2" as IntegerNumber with a limit
// of 2 yields "12". DecimalNumber keeps only the first point, so "1.2.3" becomes "1.23".
std::string InputField::Filter(std::string_view in, const std::string& current) const {
    std::string out;
    size_t count = CodePoints(current);
    bool hasPoint = current.find('.') != std::string::npos;
    for (size_t i = 0; i < in.size();) {
        // A sequence cut off at the end of the input is clamped to the bytes left, so the loop
        // stays in bounds.
        const size_t len = std::min(SequenceLength(static_cast<unsigned char>(in[i])), in.size() - i);
        const std::string_view ch = in.substr(i, len);
        i += len;
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        const unsigned char c = static_cast<unsigned char>(ch[0]);
        bool ok = true;
        const bool atStart = current.empty() && out.empty();
        switch (contentType) {
            case InputContent::Standard: ok = len > 1 || c >= 0x20; break;   // no control characters
            case InputContent::IntegerNumber: ok = std::isdigit(c) || (c == '-' && atStart); break;
            case InputContent::DecimalNumber:
                ok = std::isdigit(c) || (c == '-' && atStart) || (c == '.' && !hasPoint);
                if (c == '.' && ok) hasPoint = true;
                break;
            case InputContent::Alphanumeric: ok = len == 1 && std::isalnum(c); break;
        }
        if (!ok || c == 0x7F) continue;
        out.append(ch);
        ++count;
    }
    return out;
}

void InputField::Change(std::string next, bool notify) {
    // Compared before the move, since text_ is overwritten next; handlers then run with the new
    // value already stored and shown.
    const bool changed = next != text_;
    text_ = std::move(next);
    Refresh();
    if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& value) { Change(Filter(value, ""), true); }
void InputField::SetTextWithoutNotify(const std::string& value) { Change(Filter(value, ""), false); }

void InputField::Type(std::string_view utf8) {
    if (!focused_) return;
    const std::string add = Filter(utf8, text_);
    if (!add.empty()) Change(text_ + add, true);
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a two-byte "é" goes whole and no
    // broken sequence remains.
    size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    Change(text_.substr(0, cut), true);
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    // The caret's phase counts from here, so it is visible as soon as editing starts.
    focusTime_ = time().unscaledTime;
    UISystem::Of(world()).SetSelected(this);
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before anything else is called, so a nested call returns at the guard above.
    focused_ = false;
    if (UISystem* ui = world().GetSystem<UISystem>()) ui->ClearSelected(this);
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::Refresh() {
    if (Text* t = textComponent.get()) {
        // The caret blinks twice a second while editing.
        const bool caret = focused_ && std::fmod(time().unscaledTime - focusTime_, 1.0) < 0.5;
        t->text = caret ? text_ + "|" : text_;
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty() && !focused_);
}

void InputField::Start() {
    // InitText stores its value unfiltered; this cleans it without running onValueChanged.
    text_ = Filter(text_, "");
    Refresh();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    const Input& in = Input::Of(world());
    // Text goes in before Backspace, so a frame with both loses the last typed character.
    if (!in.inputString().empty()) Type(in.inputString());
    if (in.GetKeyDown(Key::Backspace)) Backspace();
    if (in.GetKeyDown(Key::Enter) || in.GetKeyDown(Key::KeypadEnter)) {
        DeactivateInputField();
        // Reads text_ afresh, so a value set by an onEndEdit handler is the one submitted.
        onSubmit.Invoke(text_);
        return;
    }
    if (in.GetKeyDown(Key::Escape)) {
        DeactivateInputField();
        return;
    }
    Refresh();
}

void InputField::OnPointerClick(const PointerEvent&) { ActivateInputField(); }

}  // namespace sk

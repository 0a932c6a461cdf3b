/*
 * Turns a click into onClick handlers only while the button's state allows it.
 */
#include "engine/ui/Button.h"

namespace sk {

bool Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace sk

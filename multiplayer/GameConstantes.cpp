/*
 * Turns a small colour number into a fixed, fully opaque colour, without keeping any state.
 */
#include "multiplayer/GameConstantes.h"

namespace skarvel {

// Negative numbers and those above 7 reach the default case, so callers need no range check:
// GetColor(-1) and GetColor(8) both give black.
sk::Color GameConstantes::GetColor(int colorChoice) {
    switch (colorChoice) {
        case 0: return {1.0f, 0.0f, 0.0f, 1.0f};
        case 1: return {0.0f, 1.0f, 0.0f, 1.0f};
        case 2: return {0.0f, 0.0f, 1.0f, 1.0f};
        case 3: return {1.0f, 0.92f, 0.016f, 1.0f};
        case 4: return {0.0f, 1.0f, 1.0f, 1.0f};
        case 5: return {0.5f, 0.5f, 0.5f, 1.0f};
        case 6: return {1.0f, 0.0f, 1.0f, 1.0f};
        case 7: return {1.0f, 1.0f, 1.0f, 1.0f};
        default: return {0.0f, 0.0f, 0.0f, 1.0f};
    }
}

}  // namespace skarvel

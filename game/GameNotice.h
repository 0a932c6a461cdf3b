#pragma once
// A strip across the top of the screen, above every game screen and surviving scene loads, for
// what the player must know at once: that progress is not reaching the disk (shown for as long
// as saves fail: "Your progress could not be saved: disk full"), and messages such as a screen
// that could not be loaded (shown for a few seconds).

#include <string>

#include "engine/core/Component.h"

namespace sk {
class GameObject;
class SettingsStore;
class Text;
class World;
}  // namespace sk

namespace skarvel {

class GameNotice : public sk::Component {
public:
    static constexpr int kSortingOrder = 1100;   // above the house ads
    static constexpr float kMessageSeconds = 8.0f;
    static constexpr int kFontSize = 20;
    static constexpr size_t kLineChars = 105;   // of the reference canvas's width at kFontSize
    static constexpr int kMaxLines = 3;

    // The notice of `world` (the canvas object "Notice"), built once.
    static GameNotice& Of(sk::World& world);

    // Shows `text` for kMessageSeconds of wall time.
    void Show(const std::string& text);
    // What the strip shows now ("" when it is hidden), before it is broken into lines.
    std::string Text() const;
    // `text` in lines that fit the strip.
    static std::string Wrap(const std::string& text);

    sk::Ref<sk::GameObject> strip;
    sk::Ref<sk::Text> label;

    void LateUpdate() override;

private:
    std::string message_;
    double until_ = 0.0;
};

}  // namespace skarvel

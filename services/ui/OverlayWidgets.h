#pragma once
// Small builders for the stand-ins' own screens (house ads, calendar, rate prompt): a root canvas
// above the game's UI and the few widget shapes they are made of, laid out in the 1280x720
// reference canvas.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"

namespace sk {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
class World;
}  // namespace sk

namespace skarvel {

class OverlayWidgets {
public:
    // A popup's screen: a root canvas at `sortingOrder` and a sheet over the whole game, dimmed by
    // `dim`, that catches every tap; the popup's content goes on the sheet ("Panel").
    static sk::GameObject& Sheet(sk::World& world, const std::string& name, int sortingOrder, float dim);
    // The first component of that popup type still on screen, or null.
    template <class T>
    static T* FirstShown(sk::World& world) {
        for (T* p : world.FindObjectsOfType<T>())
            if (!p->gameObject().destroying()) return p;
        return nullptr;
    }
    // A root object with a screen canvas drawn at `sortingOrder` (above the game's canvases).
    static sk::GameObject* Canvas(sk::World& world, const std::string& name, int sortingOrder);
    // A filled rectangle centred at `pos` (from the parent's centre) of `size`; stretched over the
    // whole parent when `size` is zero.
    static sk::Image* Panel(sk::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                            const sk::Color& color);
    // A strip along the bottom edge of the parent, `height` tall.
    static sk::Image* BottomStrip(sk::GameObject& parent, const std::string& name, float height, const sk::Color& color);
    // Centred text in a box; it does not catch the pointer.
    static sk::Text* Label(sk::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                           const std::string& text, int fontSize, const sk::Color& color = sk::Color::White());
    // A button with a centred caption (the caption is its child "Text").
    // Takes a screen away: hidden at once, so nothing later this frame clicks or backs into it,
    // and destroyed at the frame's end.
    static void Dismiss(sk::GameObject& root);
    static sk::Button* Button(sk::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                              const std::string& caption, const sk::Color& color);
};

}  // namespace skarvel

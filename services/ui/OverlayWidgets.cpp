/*
 * Makes the plain widgets that overlay screens are put together from. Canvas creates a root object
 * with its sorting order, and the widgets below it go through Child, which creates and places the
 * object before its graphic is added. The objects belong to the world; callers receive pointers or
 * references for further set-up.
 */
#include "services/ui/OverlayWidgets.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace skarvel {

namespace {

// A size of exactly {0, 0} means "fill the parent", and pos is then ignored. Any other size is
// fixed, with pos measured from the parent's centre.
sk::GameObject* Child(sk::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    sk::GameObject* obj = parent.world().CreateObject(name, &parent.transform);
    auto* rect = obj->AddComponent<sk::RectTransform>();
    if (size == glm::vec2(0.0f)) {
        rect->Stretch();
    } else {
        rect->SetFixed(glm::vec2(0.5f), size);
        rect->anchoredPosition = pos;
    }
    return obj;
}

}  // namespace

sk::GameObject* OverlayWidgets::Canvas(sk::World& world, const std::string& name, int sortingOrder) {
    sk::GameObject* obj = world.CreateObject(name);
    obj->AddComponent<sk::RectTransform>();
    obj->AddComponent<sk::Canvas>()->sortingOrder = sortingOrder;
    return obj;
}

// Returns the full-screen panel, not the canvas root above it. The dim value is the opacity of its
// black: 0 is clear, 1 is solid.
sk::GameObject& OverlayWidgets::Sheet(sk::World& world, const std::string& name, int sortingOrder, float dim) {
    sk::GameObject* root = Canvas(world, name, sortingOrder);
    return Panel(*root, "Panel", {0, 0}, {0, 0}, {0, 0, 0, dim})->gameObject();
}

void OverlayWidgets::Dismiss(sk::GameObject& root) {
    // Hidden first, so that it is gone from the screen at once, however late the world carries out
    // the Destroy.
    root.SetActive(false);
    root.world().Destroy(&root);
}

sk::Image* OverlayWidgets::Panel(sk::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                                 const sk::Color& color) {
    auto* img = Child(parent, name, pos, size)->AddComponent<sk::Image>();
    img->color = color;
    return img;
}

sk::Image* OverlayWidgets::BottomStrip(sk::GameObject& parent, const std::string& name, float height,
                                       const sk::Color& color) {
    // The size {1, 1} only keeps Child from stretching the object; the lines below set the real
    // layout.
    sk::GameObject* obj = Child(parent, name, {0, 0}, {1, 1});
    auto* rect = obj->GetComponent<sk::RectTransform>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 0.0f};
    rect->pivot = {0.5f, 0.0f};
    rect->anchoredPosition = {0.0f, 0.0f};
    // The anchors span the parent's width, so 0 adds nothing to it; vertically they coincide, so
    // the second number is the full height.
    rect->sizeDelta = {0.0f, height};
    auto* img = obj->AddComponent<sk::Image>();
    img->color = color;
    return img;
}

sk::Text* OverlayWidgets::Label(sk::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                                const std::string& text, int fontSize, const sk::Color& color) {
    auto* t = Child(parent, name, pos, size)->AddComponent<sk::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = sk::TextAnchor::MiddleCenter;
    // Button puts a label over its own image, and the text must not take the taps.
    t->raycastTarget = false;
    return t;
}

sk::Button* OverlayWidgets::Button(sk::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                                   const std::string& caption, const sk::Color& color) {
    sk::GameObject* obj = Child(parent, name, pos, size);
    // The image goes on the button's own object, where DailyCalendarView finds it to recolour a
    // tile.
    obj->AddComponent<sk::Image>()->color = color;
    auto* button = obj->AddComponent<sk::Button>();
    Label(*obj, "Text", {0, 0}, {0, 0}, caption, 30, sk::Color::White());
    return button;
}

}  // namespace skarvel

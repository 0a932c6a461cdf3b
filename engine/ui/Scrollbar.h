#pragma once
// A scroll position 0..1 with a handle that covers `size` of its track; pressing or dragging
// along the track moves it. A ScrollList keeps its scrollbars and its content in step, both ways.

#include "engine/ui/Selectable.h"
#include "engine/ui/SlideDirection.h"
#include "engine/ui/UIEvent.h"

namespace sk {

class Scrollbar : public Selectable, public DragHandler {
public:
    SlideDirection direction = SlideDirection::LeftToRight;
    float size = 0.2f;   // the handle's share of the track, 0..1
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps to 0..1, moves the handle, runs onValueChanged if it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void InitValue(float v) { value_ = v; }
    // Changes the handle's share of the track (0..1).
    void SetSize(float s);

    void Awake() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    bool UsesDragThreshold() const override { return false; }

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void FollowPointer(glm::vec2 p);

    float value_ = 0.0f;
};

}  // namespace sk

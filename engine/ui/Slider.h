#pragma once
// A value between minValue and maxValue, set by code or by pressing and dragging along the
// slider. Its fill (a child image) is anchored from the start to the value and its handle at the
// value; the pointer is measured against the handle's parent (else the fill's parent, else the
// slider itself). Changing the value runs onValueChanged with the new value, only when it changed.

#include "engine/ui/Selectable.h"
#include "engine/ui/SlideDirection.h"
#include "engine/ui/UIEvent.h"

namespace sk {

class Slider : public Selectable, public DragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;   // values are rounded to whole numbers
    SlideDirection direction = SlideDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds) the value, moves the fill and handle, runs onValueChanged if it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as 0..1 between minValue and maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // Data files set the stored value as is; it is clamped when the slider wakes.
    void InitValue(float v) { value_ = v; }

    void Awake() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    bool UsesDragThreshold() const override { return false; }

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void FollowPointer(glm::vec2 p);

    float value_ = 0.0f;
};

}  // namespace sk

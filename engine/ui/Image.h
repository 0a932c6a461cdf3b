#pragma once
// A picture (or a plain coloured rectangle when it has none), tinted by its colour and drawn in
// part when fillAmount is below 1: the lose panel's gauge and the shield's ring are images filled
// from 0 to 1.

#include "engine/ui/Graphic.h"
#include "engine/ui/PictureRef.h"

namespace sk {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    PictureRef sprite;
    float fillAmount = 1.0f;                  // 0..1 of the picture shown (clamped when drawn)
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;                       // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
                                              // Radial360: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;                // Radial360 only
    bool preserveAspect = false;              // draw the picture letterboxed inside the rect

    void SetFillAmount(float v) { fillAmount = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
};

}  // namespace sk

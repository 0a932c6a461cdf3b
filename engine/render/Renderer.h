#pragma once
// The drawing step of the frame (step 8, after the destruction sweep), as a world system. The
// windowed game adds the GL renderer; headless runs add the null one or none.

#include <cstddef>

#include "engine/core/WorldSystem.h"
#include "engine/render/Picture.h"

namespace sk {

// What the last frame drew.
struct RenderStats {
    int meshes = 0;        // mesh instances drawn
    int culled = 0;        // mesh renderers outside the view
    int sprites = 0;       // particles, billboards and shadows
    int drawCalls = 0;     // 3D and UI
    size_t triangles = 0;  // 3D
    int uiImages = 0;
    int uiTexts = 0;
    int glyphs = 0;
    double buildMs = 0.0;  // walking the world and the UI (CPU)
    double drawMs = 0.0;   // issuing the GL calls (CPU side)
};

class Renderer : public WorldSystem {
public:
    // The size of the picture in pixels (the window's drawable size).
    virtual void SetViewport(int width, int height) = 0;
    // The last drawn frame, top row first; false when there is none.
    virtual bool Capture(Picture& out) = 0;
    virtual const RenderStats& stats() const = 0;
};

}  // namespace sk

#pragma once
// The renderer of headless runs: it draws nothing, builds nothing and captures nothing, so a
// headless frame costs the same with or without it.

#include "engine/render/Renderer.h"

namespace sk {

class NullRenderer : public Renderer {
public:
    void Render(World&) override {}
    void SetViewport(int, int) override {}
    bool Capture(Picture&) override { return false; }
    const RenderStats& stats() const override { return stats_; }

private:
    RenderStats stats_;
};

}  // namespace sk

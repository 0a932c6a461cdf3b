#pragma once
// The OpenGL 3.3 renderer: every frame it builds what the active camera sees from the world's
// render components (FrameBuilder), draws it (SceneRenderer), then draws the UI's draw list on
// top (UIGeometryBuilder, UIRenderer). Needs a current GL context from Init on.
//
//   auto& r = world.AddSystem<sk::GLRenderer>(pictures);
//   if (!r.Init(error)) ...;   r.SetViewport(w, h);   // then every world.Step() draws

#include <memory>
#include <string>

#include "engine/render/CameraPictures.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Font.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SceneTarget.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UIGeometryBuilder.h"
#include "engine/render/UIRenderer.h"

namespace sk {

class PictureLibrary;

class GLRenderer : public Renderer {
public:
    explicit GLRenderer(PictureLibrary& pictures);
    ~GLRenderer() override;

    // Compiles the shaders and loads the fonts; false with the reason (the GL context must be current).
    bool Init(std::string& error);

    void Render(World& world) override;
    void SetViewport(int width, int height) override;
    bool Capture(Picture& out) override;
    const RenderStats& stats() const override { return stats_; }

    const RenderFrame& lastFrame() const { return frames_.frame(); }
    // Shadows, the scene's resolution scale and the like; kept across Init.
    void SetQuality(RenderQuality q);
    RenderQuality quality() const { return quality_; }
    // The size the 3D scene of the last frame was drawn at (the window's, times the scale).
    int sceneWidth() const { return sceneWidth_; }
    int sceneHeight() const { return sceneHeight_; }
    const UIGeometry& lastUI() const { return ui_.geometry(); }
    // The UI's steady front kept in a layer (on by default); what the last frame took from it.
    void SetUILayer(bool on) {
        uiLayerWanted_ = on;
        if (uiRenderer_) uiRenderer_->SetLayerCache(uiLayerOn_ = on);
    }
    const UILayerPlan* lastUILayer() const { return uiRenderer_ ? &uiRenderer_->lastPlan() : nullptr; }

private:
    PictureLibrary& pictures_;
    Font regular_, bold_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UIRenderer> uiRenderer_;
    std::unique_ptr<SceneTarget> sceneTarget_;
    std::unique_ptr<CameraPictures> cameraPictures_;
    bool uiLayerWanted_ = true, uiLayerOn_ = true;
    FrameBuilder frames_;
    UIGeometryBuilder ui_;
    int width_ = 1280, height_ = 720;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    RenderQuality quality_ = RenderQuality::Medium;
    bool ready_ = false;
    bool drawn_ = false;
    int sweepCountdown_ = 0;
    RenderStats stats_;
};

}  // namespace sk

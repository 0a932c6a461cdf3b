#include "engine/render/GLRenderer.h"

#include <chrono>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"

namespace sk {

namespace {
double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}
}  // namespace

// Members are built in the order the class declares them, so the fonts exist by the time ui_
// receives them; Init loads their faces later.
GLRenderer::GLRenderer(PictureLibrary& pictures) : pictures_(pictures), frames_(pictures), ui_(pictures, regular_, bold_) {}

GLRenderer::~GLRenderer() = default;

bool GLRenderer::Init(std::string& error) {
    if (!regular_.Load(Font::kRegularPath, error)) return false;
    std::string boldError;
    if (!bold_.Load(Font::kBoldPath, boldError))   // bold falls back to the regular face
        std::fprintf(stderr, "skarvel: %s\n", boldError.c_str());
    textures_ = std::make_unique<TextureCache>();
    scene_ = std::make_unique<SceneRenderer>(*textures_);
    sceneTarget_ = std::make_unique<SceneTarget>();
    cameraPictures_ = std::make_unique<CameraPictures>(pictures_, *textures_);
    // The quality first, so the mesh programs are built once, for it.
    SetQuality(quality_);
    if (!scene_->Init(error)) return false;
    uiRenderer_ = std::make_unique<UIRenderer>(*textures_, regular_, bold_);
    if (!uiRenderer_->Init(error)) return false;
    ready_ = true;
    return true;
}

void GLRenderer::SetViewport(int width, int height) {
    // A size of 0 x 0 becomes 1 x 1, because Render divides by the height to get the aspect ratio.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

void GLRenderer::Render(World& world) {
    if (!ready_) return;
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    const RenderFrame& frame = frames_.Build(world, static_cast<float>(width_) / static_cast<float>(height_));
    const UIGeometry* ui = nullptr;
    if (auto* system = world.GetSystem<UISystem>()) ui = &ui_.Build(UIDrawList::Build(*system));
    const auto t1 = Clock::now();
    // Cameras that draw into pictures first, so the window's scene and UI show this frame's.
    // A picture drawn anew changes what the UI's images show while their triangles stay the same:
    // the UI's kept layer would not see it, so it is set aside for those frames.
    const bool layer = uiLayerWanted_ && cameraPictures_->Draw(world, *scene_, {width_, height_}, ResolutionScaleFor(quality_)) == 0;
    if (layer != uiLayerOn_) uiRenderer_->SetLayerCache(uiLayerOn_ = layer);
    // The scene at the quality's fraction of the window, scaled up under the full-size UI.
    if (sceneTarget_->Begin(width_, height_, ResolutionScaleFor(quality_))) {
        sceneWidth_ = sceneTarget_->width();
        sceneHeight_ = sceneTarget_->height();
        scene_->Draw(frame, sceneWidth_, sceneHeight_);
        sceneTarget_->End(width_, height_);
    } else {
        sceneWidth_ = width_;
        sceneHeight_ = height_;
        scene_->Draw(frame, width_, height_);
    }
    if (ui) uiRenderer_->Draw(*ui, width_, height_);
    const auto t2 = Clock::now();
    // Textures of pictures nobody holds any more (a replaced profile photo) go now and then.
    if (--sweepCountdown_ <= 0) {
        textures_->Sweep();
        sweepCountdown_ = 120;
    }
    const DrawStats& s = scene_->stats();
    stats_ = {};
    stats_.meshes = s.instances;
    stats_.culled = frame.culledMeshes;
    stats_.sprites = s.sprites + static_cast<int>(frame.shadowQuads.size() / 4);
    stats_.drawCalls = s.drawCalls + (ui ? uiRenderer_->drawCalls() : 0);
    stats_.triangles = s.triangles;
    if (ui) {
        stats_.uiImages = ui->images;
        stats_.uiTexts = ui->texts;
        stats_.glyphs = ui->glyphs;
    }
    stats_.buildMs = Ms(t0, t1);
    stats_.drawMs = Ms(t1, t2);
    drawn_ = true;
}

bool GLRenderer::Capture(Picture& out) {
    if (!ready_ || !drawn_) return false;
    Picture pic(width_, height_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Capture has to run before the buffers are swapped: after a swap the back buffer's contents
    // are undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pic.pixels.data());
    // GL's rows run bottom to top; pictures run top to bottom. The window has no alpha to keep.
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> flipped(pic.pixels.size());
    // At a height of 720, row 0 is copied from GL's row 719.
    for (int y = 0; y < height_; ++y)
        std::copy_n(&pic.pixels[static_cast<size_t>(height_ - 1 - y) * row], row, &flipped[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    pic.pixels = std::move(flipped);
    out = std::move(pic);
    return true;
}

void GLRenderer::SetQuality(RenderQuality q) {
    quality_ = q;
    const ShadowSettings shadows = ShadowsFor(q);
    if (scene_) scene_->SetShadows(shadows.texels, shadows.soft);
    if (scene_) scene_->SetSurfaceEffects(q == RenderQuality::Low ? 0 : q == RenderQuality::Medium ? 1 : 2);
}

}  // namespace sk

/*
 * Keeps one off-screen target per picture name and refreshes it from the camera that names it.
 * Draw first frees the targets whose name no camera uses any more, then takes each due camera
 * along one path: choose the sizes, build a frame, draw it into the target's scene buffers, blit
 * it flipped into a plain texture and hand that texture to the cache. The targets map carries
 * state between calls, while the draw count lives on the camera. A GL context must be current, in
 * the destructor too.
 */
#include "engine/render/CameraPictures.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextureCache.h"

namespace sk {

CameraPictures::CameraPictures(PictureLibrary& pictures, TextureCache& textures)
    : pictures_(pictures), textures_(textures), frames_(pictures) {}

CameraPictures::~CameraPictures() {
    for (auto& [name, t] : targets_) Free(*t);
}

// The override is set to 0 before the texture is deleted, so the cache is not left with a dead
// name. Target has no destructor for its GL names, so this must run before a target is erased.
void CameraPictures::Free(Target& t) {
    if (t.picture) textures_.Override(t.picture.get(), 0);
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.texture) glDeleteTextures(1, &t.texture);
    t.fbo = t.texture = 0;
}

std::string CameraPictures::PictureName(const Camera& camera) { return "view_" + camera.targetPicture; }

void CameraPictures::Resize(Target& t, glm::ivec2 size) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.texture) glDeleteTextures(1, &t.texture);
    t.size = size;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

int CameraPictures::Draw(World& world, SceneRenderer& scene, glm::ivec2 window, float scale) {
    int drawn = 0;
    const auto cameras = world.FindObjectsOfType<Camera>(true);   // a hidden camera keeps its picture
    if (!targets_.empty()) {
        named_.clear();
        for (Camera* cam : cameras)
            if (!cam->targetPicture.empty()) named_.push_back(cam->targetPicture);
        for (auto it = targets_.begin(); it != targets_.end();)
            if (std::find(named_.begin(), named_.end(), it->first) == named_.end()) Free(*it->second), it = targets_.erase(it);
            else ++it;
    }
    for (Camera* cam : cameras) {
        if (!cam->gameObject().activeInHierarchy() || !cam->enabled() || cam->targetPicture.empty()) continue;
        if (cam->targetShownBy && !cam->targetShownBy->activeInHierarchy()) continue;
        // Both sides must be at least 1, or the window's size is used: 256 x 0 falls back to the
        // window. The max turns a 0 x 0 window into 1 x 1, so the aspect below never divides by
        // zero.
        const glm::ivec2 size = cam->targetSize.x >= 1.0f && cam->targetSize.y >= 1.0f ? glm::ivec2(cam->targetSize)
                                                                                         : glm::max(window, glm::ivec2(1));
        auto& slot = targets_[cam->targetPicture];
        if (!slot) slot = std::make_unique<Target>();
        Target& t = *slot;
        // A still picture is drawn once: it gets the full size whatever the quality. A live one's
        // texture has the size it is drawn at; the image showing it scales it up as the copy did.
        const float at = cam->targetLive ? std::min(scale, 0.999f) : 0.999f;
        const glm::ivec2 texture = cam->targetLive ? glm::ivec2(SceneTarget::Scaled(size.x, at), SceneTarget::Scaled(size.y, at))
                                                   : size;
        // A new target's size is 0 x 0, which no wanted size equals, so a still camera that has
        // drawn before draws again after its target was freed.
        if (!cam->targetLive && cam->targetDrawCount > 0 && t.size == texture) continue;
        if (!t.picture) t.picture = pictures_.Get(PictureName(*cam));
        if (!t.picture) continue;
        if (t.size != texture || !t.fbo) Resize(t, texture);
        if (!t.scene.Begin(size.x, size.y, at)) continue;
        // The frame belongs to frames_ and the next Build overwrites it, so it must be drawn
        // before the loop moves on.
        const RenderFrame& frame = frames_.Build(world, static_cast<float>(size.x) / static_cast<float>(size.y), cam);
        scene.Draw(frame, t.scene.width(), t.scene.height());
        // Copied upside down: pictures run top to bottom, GL's rows bottom to top.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.scene.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
        glBlitFramebuffer(0, 0, t.scene.width(), t.scene.height(), 0, texture.y, texture.x, 0, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // A still is not drawn again: its picture keeps the copy, the window-sized buffers it was
        // drawn in go back.
        if (!cam->targetLive) t.scene.Release();
        // Set on each draw because Resize may have made a new texture name.
        textures_.Override(t.picture.get(), t.texture);
        ++cam->targetDrawCount;
        ++drawn;
    }
    return drawn;
}

}  // namespace sk

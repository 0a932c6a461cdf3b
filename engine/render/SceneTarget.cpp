/*
 * Lends the scene an offscreen framebuffer smaller than the window and stretches the finished
 * picture over the window's own. Begin makes or reuses the buffers and binds them but leaves the
 * viewport alone, so the caller sets it to width() by height(), draws, and calls End only when
 * Begin returned true. The buffers last from frame to frame until the rounded size changes, the
 * scale reaches 1 or Release runs.
 */
#include "engine/render/SceneTarget.h"

#include <algorithm>
#include <cmath>

namespace sk {

SceneTarget::~SceneTarget() { Release(); }

void SceneTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

int SceneTarget::Scaled(int size, float scale) {
    // Rounds to the nearest pixel: 1281 at 0.75 is 960.75, so 961. A window side of 0 still gives
    // 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * std::clamp(scale, 0.0f, 1.0f))));
}

bool SceneTarget::Begin(int windowWidth, int windowHeight, float scale) {
    if (scale >= 1.0f) {
        // Full size: the buffers of a lower scale are not kept around for nothing.
        if (fbo_) Release();
        return false;
    }
    const int w = Scaled(windowWidth, scale), h = Scaled(windowHeight, scale);
    if (!fbo_ || w != width_ || h != height_) {
        Release();
        width_ = w;
        height_ = h;
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // A driver without it draws at full size rather than not at all.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Release();
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void SceneTarget::End(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The blit obeys the scissor test, which could cut the picture to a leftover rectangle; the
    // test stays off afterwards.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace sk

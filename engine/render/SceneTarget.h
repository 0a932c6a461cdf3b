#pragma once
// The 3D scene drawn at a fraction of the window's size and scaled up to it: a colour and depth
// framebuffer the scene renders into, then copied (filtered) onto the window, so the UI drawn
// after it stays at the window's full size. A scale of 1 draws straight into the window.
//
//   if (target.Begin(w, h, 0.75f)) { scene.Draw(frame, target.width(), target.height()); target.End(w, h); }

#include <epoxy/gl.h>

namespace sk {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // The size the scene is drawn at for a window of w x h: at least 1 x 1.
    static int Scaled(int size, float scale);
    // Binds the framebuffer at the scaled size (made or remade as needed); false when the scale
    // is 1 or more (nothing bound: draw into the window).
    bool Begin(int windowWidth, int windowHeight, float scale);
    // Copies the picture onto the window's framebuffer and binds it again.
    void End(int windowWidth, int windowHeight);
    int width() const { return width_; }
    GLuint framebuffer() const { return fbo_; }
    int height() const { return height_; }
    // Frees the buffers (a still picture's, once drawn); the next Begin makes them again.
    void Release();

private:

    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace sk

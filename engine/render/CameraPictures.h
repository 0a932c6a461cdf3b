#pragma once
// The cameras that draw into pictures instead of the window (Camera::targetPicture): before the
// window's own scene, each one that is due is drawn off screen and its texture stands in for the
// picture "view_NAME" wherever that is drawn (a UI image, a material). A still one (not
// targetLive) is drawn once and again only when its size changes, so afterwards it costs the
// window one textured quad. A picture whose camera is gone (its scene unloaded) gives its texture
// back; a camera of that name drawing again makes it anew.

#include <memory>
#include <string>
#include <vector>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/FrameBuilder.h"
#include "engine/render/SceneTarget.h"

namespace sk {

class Camera;
class PictureLibrary;
class SceneRenderer;
class TextureCache;
class World;

class CameraPictures {
public:
    CameraPictures(PictureLibrary& pictures, TextureCache& textures);
    ~CameraPictures();
    CameraPictures(const CameraPictures&) = delete;
    CameraPictures& operator=(const CameraPictures&) = delete;

    // The picture name a camera's target is drawn under: "view_" + targetPicture.
    static std::string PictureName(const Camera& camera);
    // Draws the due cameras of `world` at `scale` of their size (the quality's resolution scale).
    // Returns how many were drawn; leaves the window's framebuffer bound.
    int Draw(World& world, SceneRenderer& scene, glm::ivec2 window, float scale);

private:
    struct Target {
        SceneTarget scene;                  // drawn here (with depth), then copied upright into:
        GLuint fbo = 0, texture = 0;
        glm::ivec2 size{0};
        std::shared_ptr<const Picture> picture;
    };
    void Resize(Target& t, glm::ivec2 size);
    void Free(Target& t);

    PictureLibrary& pictures_;
    TextureCache& textures_;
    FrameBuilder frames_;
    std::unordered_map<std::string, std::unique_ptr<Target>> targets_;
    std::vector<std::string> named_;   // scratch: the target names of the cameras there are now
};

}  // namespace sk

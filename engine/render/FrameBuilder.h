#pragma once
// Walks the world's active objects once a frame and turns their render components into a
// RenderFrame for the current camera: frustum culling, level of detail by on-screen size, ground
// search for blob shadows, sorting of see-through things. No GL here. Parts of an animator that
// does not write its pose into the transforms (applyPose off) are drawn in that pose.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderFrame.h"

namespace sk {

class World;
class GameObject;
class PictureLibrary;
class Camera;
class Light;
class Fog;
class MeshRenderer;
class Billboard;
class ParticleSystem;
class BlobShadow;
class Transform;
struct PartPose;

class FrameBuilder {
public:
    explicit FrameBuilder(PictureLibrary& pictures) : pictures_(pictures) {}

    // Builds what `camera` (null: the current camera) sees on a picture of width / height `aspect`.
    const RenderFrame& Build(World& world, float aspect, Camera* camera = nullptr);
    const RenderFrame& frame() const { return frame_; }

    // Called by the render components while the world is walked.
    void AddLight(Light& l);
    void AddFog(Fog& f);
    void AddMesh(MeshRenderer& r);
    void AddBillboard(Billboard& b);
    void AddParticles(ParticleSystem& p);
    void AddShadow(BlobShadow& s);

    // On-screen size (radius over the view's half height) above which each finer level is used.
    static constexpr float kLodFine = 0.06f;
    static constexpr float kLodMedium = 0.02f;

private:
    template <class T>
    struct Placed {
        T* component;
        glm::mat4 matrix;
    };
    struct Ground {
        glm::vec3 min, max;
        const GameObject* owner;
    };

    void Walk(GameObject& obj, const glm::mat4& parent);
    void ChooseView(Camera* cam, float aspect);
    void PlaceMeshes();
    void PlaceShadows();
    void PlaceSprites();
    std::shared_ptr<const Picture> Resolve(const std::string& name);
    void PushQuad(std::vector<SpriteVertex>& out, const glm::vec3& c, const glm::vec3& halfRight,
                  const glm::vec3& halfUp, const glm::vec4& colour);

    PictureLibrary& pictures_;
    RenderFrame frame_;
    glm::mat4 current_{1.0f};
    float aspect_ = 1.0f;
    double time_ = 0.0;
    float tanHalfFov_ = 1.0f;
    glm::vec4 planes_[6];
    std::vector<Light*> lights_;
    std::vector<Fog*> fogs_;
    std::vector<Placed<MeshRenderer>> meshes_;
    std::vector<Placed<Billboard>> billboards_;
    std::vector<Placed<ParticleSystem>> particles_;
    std::vector<Placed<BlobShadow>> shadows_;
    std::vector<Ground> grounds_;
    std::unordered_map<const Transform*, const PartPose*> poses_;   // parts posed by the drawing only
    std::unordered_set<std::string> reported_;
};

}  // namespace sk

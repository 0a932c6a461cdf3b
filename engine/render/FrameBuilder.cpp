/*
 * Builds a frame in two stages: a walk over the object tree collects components with their world
 * matrices, then the Place methods turn those lists into instances, quads and batches. During the
 * walk each render component's Gather calls back into an Add method, which pairs it with the
 * matrix held in current_. The view is chosen after the walk because it needs the lights and fog
 * found there. The frame and the lists are members reused by each Build, so a returned frame is
 * good only until the next one.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Billboard.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Fog.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PictureLibrary.h"

namespace sk {

// Clearing the vectors keeps their capacity, so later frames of similar size need no new
// allocation.
void RenderFrame::Clear() {
    view = {};
    light = {};
    opaque.clear();
    transparent.clear();
    shadowQuads.clear();
    shadowPicture.reset();
    spriteQuads.clear();
    spriteBatches.clear();
    culledMeshes = 0;
}

namespace {
glm::vec3 Vec(const Color& c) { return {c.r, c.g, c.b}; }
glm::vec3 Column(const glm::mat4& m, int i) { return glm::vec3(m[i]); }
}  // namespace

void FrameBuilder::AddLight(Light& l) { lights_.push_back(&l); }
void FrameBuilder::AddFog(Fog& f) { fogs_.push_back(&f); }
// current_ is the matrix of the object being walked, so this and the Adds below are only right
// when called from Gather. Lights and fog need no matrix here.
void FrameBuilder::AddMesh(MeshRenderer& r) { meshes_.push_back({&r, current_}); }
void FrameBuilder::AddBillboard(Billboard& b) { billboards_.push_back({&b, current_}); }
void FrameBuilder::AddParticles(ParticleSystem& p) { particles_.push_back({&p, current_}); }
void FrameBuilder::AddShadow(BlobShadow& s) { shadows_.push_back({&s, current_}); }

void MeshRenderer::Gather(FrameBuilder& frame) { frame.AddMesh(*this); }
void Light::Gather(FrameBuilder& frame) { frame.AddLight(*this); }
void Fog::Gather(FrameBuilder& frame) { frame.AddFog(*this); }
void Billboard::Gather(FrameBuilder& frame) { frame.AddBillboard(*this); }
void BlobShadow::Gather(FrameBuilder& frame) { frame.AddShadow(*this); }

const RenderFrame& FrameBuilder::Build(World& world, float aspect, Camera* camera) {
    frame_.Clear();
    lights_.clear();
    fogs_.clear();
    meshes_.clear();
    billboards_.clear();
    particles_.clear();
    shadows_.clear();
    grounds_.clear();
    poses_.clear();
    // A zero, negative or NaN aspect becomes 1.
    aspect_ = aspect > 0.0f ? aspect : 1.0f;
    time_ = world.time().time;

    for (GameObject* obj : world.AllObjects())
        if (!obj->transform.parent() && obj->activeSelf() && !obj->destroying()) Walk(*obj, glm::mat4(1.0f));

    // The same camera the UI's world canvases and the game's screen-point lookups use.
    ChooseView(camera ? camera : Camera::Current(world), aspect_);
    // The order matters: culling needs the planes set by ChooseView, and PlaceShadows needs the
    // grounds that PlaceMeshes collects.
    PlaceMeshes();
    PlaceShadows();
    PlaceSprites();
    return frame_;
}

// Depth first from each root, skipping inactive branches, composing world matrices on the way
// down (the same product as Transform::localToWorldMatrix, without re-walking the parents).
void FrameBuilder::Walk(GameObject& obj, const glm::mat4& parent) {
    const Transform& t = obj.transform;
    glm::vec3 pos = t.localPosition, scale = t.localScale;
    glm::quat rot = t.localRotation;
    // A part's pose is recorded while the object holding the player is visited, before its
    // children are walked, so it is there when the part's turn comes. The empty check spares a
    // lookup per object when nothing is posed.
    if (!poses_.empty())
        if (auto it = poses_.find(&t); it != poses_.end()) {
            // The offset adds in the parent's space, the rotation applies after the part's own,
            // and the scale multiplies it.
            pos += it->second->offset;
            rot = rot * it->second->rotation;
            scale *= it->second->scale;
        }
    current_ = parent * glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(rot) * glm::scale(glm::mat4(1.0f), scale);
    for (auto& c : obj.components()) {
        if (!c->enabled() || !c->Alive()) continue;
        if (auto* rc = dynamic_cast<RenderComponent*>(c.get())) {
            rc->Gather(*this);
        } else if (auto* player = dynamic_cast<AnimationPlayer*>(c.get()); player && !player->applyPose) {
            // A player that only computes its pose leaves the parts where they are: the drawing
            // puts the pose on top of them, without touching the transforms.
            for (const PartPose& pose : player->Pose())
                if (Transform* part = t.Find(pose.part)) poses_[part] = &pose;
        }
    }
    // Copied because walking a child overwrites current_, and the next sibling still needs this
    // object's matrix.
    const glm::mat4 mine = current_;
    for (Transform* child : t.children())
        if (child->gameObject().activeSelf()) Walk(child->gameObject(), mine);
}

// Lighting is filled in before the camera check, so a frame without a camera still has its light
// and fog.
void FrameBuilder::ChooseView(Camera* cam, float aspect) {

    FrameLighting& L = frame_.light;
    bool sun = false;
    glm::vec3 ambient{0.0f};
    bool anyAmbient = false;
    // Ambient lights add up: two white ones of 0.2 and 0.3 give 0.5. Of the others, the first in
    // walk order becomes the sun and the rest are ignored.
    for (Light* l : lights_) {
        if (l->type == LightType::Ambient) {
            ambient += Vec(l->color) * l->intensity;
            anyAmbient = true;
        } else if (!sun) {
            sun = true;
            L.toSun = -glm::normalize(l->transform().forward());
            L.sunColor = Vec(l->color) * l->intensity;
        }
    }
    // With no ambient light in the world the default from FrameLighting stays, rather than black.
    if (anyAmbient) L.ambient = ambient;
    if (!fogs_.empty()) {
        const Fog& f = *fogs_.front();
        L.fog = true;
        L.fogColor = Vec(f.color);
        L.fogStart = f.start;
        // Keeps the fade at least a centimetre long, so dividing by end minus start is not a
        // division by zero: 30 to 30 becomes 30 to 30.01.
        L.fogEnd = std::max(f.end, f.start + 0.01f);
    }

    FrameView& V = frame_.view;
    if (!cam) return;
    V.hasCamera = true;
    V.view = cam->ViewMatrix();
    V.projection = cam->ProjectionMatrix(aspect);
    V.eye = cam->transform().position();
    V.right = cam->transform().right();
    V.up = cam->transform().up();
    V.clearColor = cam->backgroundColor.vec();
    // Wrapped each hour while still a double: 3725 s becomes 125. Below 3600 a float still steps
    // by less than a millisecond, which it would not after days of running.
    V.time = static_cast<float>(std::fmod(time_, 3600.0));
    // Under fog the sky takes the fog's colour, so the far end of the world melts into it; a
    // see-through background (a camera's picture over a UI card) stays see-through.
    if (L.fog) V.clearColor = glm::vec4(L.fogColor, cam->backgroundColor.a);
    tanHalfFov_ = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    // Frustum planes from the view-projection rows (inside: dot(plane, p) >= 0).
    const glm::mat4 vp = glm::transpose(V.projection * V.view);
    planes_[0] = vp[3] + vp[0];
    planes_[1] = vp[3] - vp[0];
    planes_[2] = vp[3] + vp[1];
    planes_[3] = vp[3] - vp[1];
    planes_[4] = vp[3] + vp[2];
    planes_[5] = vp[3] - vp[2];
    // With unit normals the dot product is a distance in world units, which PlaceMeshes can
    // compare with a radius.
    for (auto& p : planes_) p /= glm::length(glm::vec3(p));
}

void FrameBuilder::PlaceMeshes() {
    const bool view = frame_.view.hasCamera;
    for (auto& [r, m] : meshes_) {
        glm::vec3 lo, hi;
        MeshBuilder::Bounds(r->mesh, lo, hi);
        const glm::vec3 localCentre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
        const glm::vec3 centre = glm::vec3(m * glm::vec4(localCentre, 1.0f));
        const glm::vec3 c0 = Column(m, 0), c1 = Column(m, 1), c2 = Column(m, 2);
        // Half size of the world-aligned box around the turned mesh. Halves of (1, 0.5, 0.5)
        // turned 90 degrees about Y give (0.5, 0.5, 1).
        const glm::vec3 extent = glm::abs(c0) * half.x + glm::abs(c1) * half.y + glm::abs(c2) * half.z;
        const bool opaque = !r->material.transparent();
        // Collected before culling, so a floor out of view can still take a shadow. Quads and
        // see-through meshes are not ground.
        if (opaque && r->mesh != MeshKind::Quad) grounds_.push_back({centre - extent, centre + extent, &r->gameObject()});
        if (!view) continue;

        const float radius = glm::length(half * glm::vec3(glm::length(c0), glm::length(c1), glm::length(c2)));
        bool inside = true;
        // Culled only when the sphere lies wholly outside one plane. A mesh near a frustum corner
        // may pass without being visible, which costs a draw but loses nothing.
        for (const glm::vec4& p : planes_)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) {
                inside = false;
                break;
            }
        if (!inside) {
            frame_.culledMeshes++;
            continue;
        }
        MeshInstance inst;
        inst.kind = r->mesh;
        inst.model = m;
        inst.color = r->material.color.vec();
        inst.tiling = r->material.tiling;
        inst.emissive = r->material.emissive;
        inst.owner = &r->gameObject();
        // A surface wins over a picture when the material names both.
        if (!r->material.surface.empty()) {
            const std::string& s = r->material.surface;
            const bool flat = r->mesh == MeshKind::Box || r->mesh == MeshKind::Plane;
            inst.surface = SurfaceGenerator::ModeOf(s, flat);
            inst.picture = Resolve(SurfaceGenerator::kPrefix + s);
            // Laid by world position: the tiling counts tiles per metre.
            if (inst.surface != SurfaceMode::Surface) inst.tiling /= SurfaceGenerator::TileMetres(s);
        } else if (!r->material.picture.empty()) {
            inst.picture = Resolve(r->material.picture);
        }
        inst.distance = glm::length(centre - frame_.view.eye);
        // Radius as a share of the half view height. With a 60 degree view, radius 1 gives 0.087
        // at distance 20 (level 0), 0.043 at 40 (level 1) and 0.017 at 100 (level 2). The floor of
        // 0.001 covers a camera sitting at the mesh's centre.
        const float screen = radius / std::max(0.001f, inst.distance * tanHalfFov_);
        inst.lod = screen > kLodFine ? 0 : screen > kLodMedium ? 1 : 2;
        if (r->mesh == MeshKind::Box || r->mesh == MeshKind::Plane || r->mesh == MeshKind::Quad) inst.lod = 0;
        (opaque ? frame_.opaque : frame_.transparent).push_back(std::move(inst));
    }
    // Blending needs the far ones drawn first. Opaque meshes stay in walk order, since the depth
    // test sorts them out.
    std::sort(frame_.transparent.begin(), frame_.transparent.end(),
              [](const MeshInstance& a, const MeshInstance& b) { return a.distance > b.distance; });
}

void FrameBuilder::PlaceShadows() {
    if (!frame_.view.hasCamera || shadows_.empty()) return;
    frame_.shadowPicture = Resolve("shadow");
    for (auto& [s, m] : shadows_) {
        const glm::vec3 p = glm::vec3(m[3]) + s->offset;
        const GameObject& caster = s->gameObject();
        // Stands for no ground found: the height then comes out near 1e30 and the distance check
        // drops the shadow.
        float best = -1e30f;
        for (const Ground& g : grounds_) {
            if (p.x < g.min.x || p.x > g.max.x || p.z < g.min.z || p.z > g.max.z) continue;
            // Tops up to 5 cm above the point still count, so a caster sunk slightly into the
            // floor keeps its shadow. Among the tops that qualify the highest wins.
            if (g.max.y > p.y + 0.05f || g.max.y <= best) continue;
            // The caster's own meshes and those below it in the tree are skipped, or its shadow
            // would land on itself.
            if (g.owner == &caster || g.owner->transform.IsChildOf(caster.transform)) continue;
            best = g.max.y;
        }
        const float height = p.y - best;
        if (height > s->maxDistance || s->maxDistance <= 0.0f) continue;
        // The shadow widens and fades with height. At 2 of a maximum 4, k is 0.5: the radius grows
        // by a quarter and the opacity halves. The clamp covers the slightly negative heights
        // allowed above.
        const float k = std::clamp(height / s->maxDistance, 0.0f, 1.0f);
        const float r = s->radius * (1.0f + 0.5f * k);
        // Raised 2 cm so the quad does not flicker against the ground it lies on.
        const glm::vec3 c{p.x, best + 0.02f, p.z};
        PushQuad(frame_.shadowQuads, c, {r, 0, 0}, {0, 0, r}, {1, 1, 1, std::clamp(s->opacity, 0.0f, 1.0f) * (1.0f - k)});
    }
}

void FrameBuilder::PlaceSprites() {
    if (!frame_.view.hasCamera) return;
    const FrameView& V = frame_.view;
    struct Source {
        float distance;
        size_t index;
        bool particles;
    };
    // Billboards and whole particle systems are sorted together by the distance of their object's
    // origin. Particles are sorted only within their system, so two overlapping systems do not
    // interleave.
    std::vector<Source> sources;
    for (size_t i = 0; i < billboards_.size(); ++i)
        sources.push_back({glm::length(glm::vec3(billboards_[i].matrix[3]) - V.eye), i, false});
    for (size_t i = 0; i < particles_.size(); ++i)
        if (particles_[i].component->particleCount() > 0)
            sources.push_back({glm::length(glm::vec3(particles_[i].matrix[3]) - V.eye), i, true});
    std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.distance > b.distance; });

    // Call this after the quads are pushed, as it counts back from the end: 40 vertices are 10
    // quads, so a batch of 3 starts at quad 7. It merges only with the last batch, which saves a
    // draw without disturbing the far-to-near order.
    auto batch = [this](std::shared_ptr<const Picture> pic, bool additive, size_t quads) {
        const size_t first = frame_.spriteQuads.size() / 4 - quads;
        if (!frame_.spriteBatches.empty()) {
            SpriteBatch& last = frame_.spriteBatches.back();
            if (last.picture == pic && last.additive == additive && last.firstQuad + last.quadCount == first) {
                last.quadCount += quads;
                return;
            }
        }
        frame_.spriteBatches.push_back({std::move(pic), additive, first, quads});
    };

    std::vector<std::pair<float, size_t>> order;
    for (const Source& src : sources) {
        if (!src.particles) {
            auto& [b, m] = billboards_[src.index];
            const glm::vec3 c = glm::vec3(m[3]);
            const glm::vec2 half = b->size * 0.5f * glm::vec2(glm::length(Column(m, 0)), glm::length(Column(m, 1)));
            glm::vec3 right = V.right, up = V.up;
            // An upright billboard turns only about the vertical. The camera's right is flattened
            // to the ground plane; if nothing is left of it, world X stands in, as normalising a
            // zero vector gives NaN.
            if (b->upright) {
                up = {0, 1, 0};
                right = glm::vec3(V.right.x, 0.0f, V.right.z);
                right = glm::dot(right, right) > 1e-8f ? glm::normalize(right) : glm::vec3(1, 0, 0);
            }
            PushQuad(frame_.spriteQuads, c, right * half.x, up * half.y, b->color.vec());
            batch(Resolve(b->picture), b->additive, 1);
            continue;
        }
        auto& [ps, m] = particles_[src.index];
        const bool local = ps->space == ParticleSpace::Local;
        // One factor from the X axis scales local particles, so uneven object scale is not
        // followed in their size. World-space particles ignore the object's matrix.
        const float scale = local ? glm::length(Column(m, 0)) : 1.0f;
        const auto& list = ps->particles();
        order.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            const glm::vec3 w = local ? glm::vec3(m * glm::vec4(list[i].position, 1.0f)) : list[i].position;
            // The squared distance gives the same order without a square root.
            order.push_back({glm::dot(w - V.eye, w - V.eye), i});
        }
        std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (auto& [d, i] : order) {
            const auto& p = list[i];
            const glm::vec3 w = local ? glm::vec3(m * glm::vec4(p.position, 1.0f)) : p.position;
            const float h = ps->SizeOf(p) * 0.5f * scale;
            PushQuad(frame_.spriteQuads, w, V.right * h, V.up * h, ps->ColorOf(p).vec());
        }
        batch(Resolve(ps->picture), ps->additive, order.size());
    }
}

// Corners run top left, top right, bottom right, bottom left, with v 0 at the top because pictures
// start at their top row. The batching above relies on exactly four vertices per quad.
void FrameBuilder::PushQuad(std::vector<SpriteVertex>& out, const glm::vec3& c, const glm::vec3& r,
                            const glm::vec3& u, const glm::vec4& colour) {
    out.push_back({c - r + u, {0, 0}, colour});
    out.push_back({c + r + u, {1, 0}, colour});
    out.push_back({c + r - u, {1, 1}, colour});
    out.push_back({c - r - u, {0, 1}, colour});
}

// A failing name is asked for again each time but reported once per builder, so a missing picture
// does not flood the log each frame. Callers store the null as it is.
std::shared_ptr<const Picture> FrameBuilder::Resolve(const std::string& name) {
    std::string error;
    auto pic = pictures_.Get(name, &error);
    if (!pic && reported_.insert(name).second) std::fprintf(stderr, "skarvel: picture: %s\n", error.c_str());
    return pic;
}

}  // namespace sk

/*
 * Binds the keys of scene data to the fields of the render components and checks the values that
 * name a picture or a surface. RegisterRenderComponents ties each key to a member, and a material
 * value passes through FieldCodec<Material>::Read, which hands its parts to the colour, picture
 * and surface readers. Picture names end in CheckPictureName, which looks at the world in the
 * LoadContext. The readers return false with the reason in err, and the material reader puts the
 * key in front of that reason.
 */
#include "engine/render/RegisterRender.h"

#include <filesystem>

#include "engine/core/World.h"
#include "engine/data/AssetLibrary.h"
#include "engine/render/Billboard.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Fog.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PictureGenerator.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/SurfaceGenerator.h"

namespace sk {

// An empty name passes because it stands for no picture. When the world has a PictureLibrary, its
// answer is final: a name it lacks fails at once, without trying the generator or the folder
// below.
bool CheckPictureName(const std::string& name, LoadContext& ctx, std::string& err) {
    if (name.empty()) return true;
    if (ctx.world) {
        if (auto* lib = ctx.world->Get<PictureLibrary>()) {
            if (lib->Exists(name)) return true;
            err = "no picture named '" + name + "'";
            return false;
        }
    }
    // Without a library the code-drawn pictures are tried first, which needs no look at the disk.
    if (PictureGenerator::Has(name)) return true;
    std::string root = AssetLibrary::DefaultRoot();
    if (ctx.world)
        if (auto* assets = ctx.world->Get<AssetLibrary>()) root = assets->root();
    // The world's own asset root, when it has one, has replaced the default by now, so the file is
    // looked for in the folder this world uses.
    const std::string file = PictureLibrary::FileFor(root, name);
    std::error_code ec;
    // The error_code overload reports a file system fault as false instead of throwing, so an
    // unreadable path ends as an unknown picture. An empty path from FileFor counts the same way.
    if (!file.empty() && std::filesystem::exists(file, ec)) return true;
    err = "no picture named '" + name + "'";
    return false;
}

namespace {

// JSON null clears the name, which is how a scene takes a picture away. Otherwise v is written
// only after the name has passed, so a failed read leaves the old name in place.
bool ReadPicture(const Json& j, std::string& v, LoadContext& ctx, std::string& err) {
    if (j.is_null()) return v.clear(), true;
    if (!j.is_string()) return err = "expected a picture name", false;
    std::string name = j.get<std::string>();
    if (!CheckPictureName(name, ctx, err)) return false;
    v = std::move(name);
    return true;
}

// Unlike a picture, a surface can't be null or empty unless SurfaceGenerator knows that name. The
// error lists the accepted names, so a misspelt one can be put right from the message alone.
bool ReadSurface(const Json& j, std::string& v, std::string& err) {
    if (!j.is_string()) return err = "expected a surface name", false;
    const std::string name = j.get<std::string>();
    if (!SurfaceGenerator::Has(name)) {
        err = "unknown surface '" + name + "' (one of";
        for (const std::string& n : SurfaceGenerator::Names()) err += " " + n;
        return err += ")", false;
    }
    v = name;
    return true;
}

// Turns a pointer to a string member into a reader for Custom, so that a component's picture name
// goes through ReadPicture's check. The lambda copies the member pointer and so stays valid after
// this function returns.
template <class T>
std::function<bool(T&, const Json&, LoadContext&, std::string&)> PictureField(std::string T::*member) {
    return [member](T& c, const Json& j, LoadContext& ctx, std::string& err) { return ReadPicture(j, c.*member, ctx, err); };
}

}  // namespace

// The short form, a string or an array, sets only v.color and keeps the rest of v. The object form
// replaces the whole material, and only once all its keys have been read.
bool FieldCodec<Material>::Read(const Json& j, Material& v, LoadContext& ctx, std::string& err) {
    if (j.is_string() || j.is_array()) return FieldCodec<Color>::Read(j, v.color, ctx, err);
    if (!j.is_object()) return err = "expected a colour or { \"color\", \"picture\", \"surface\", \"emissive\", \"tiling\" }", false;
    // Keys left out take Material's defaults, not what v held before, and an error part way
    // through leaves v untouched.
    Material m;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool ok = true;
        if (key == "color") ok = FieldCodec<Color>::Read(*it, m.color, ctx, err);
        else if (key == "picture") ok = ReadPicture(*it, m.picture, ctx, err);
        else if (key == "emissive") ok = FieldCodec<bool>::Read(*it, m.emissive, ctx, err);
        else if (key == "tiling") ok = FieldCodec<glm::vec2>::Read(*it, m.tiling, ctx, err);
        else if (key == "surface") ok = ReadSurface(*it, m.surface, err);
        else return err = "unknown material key '" + key + "'", false;
        // The right side is built from the old err before the assignment, giving for example
        // "surface: expected a surface name".
        if (!ok) return err = key + ": " + err, false;
    }
    v = std::move(m);
    return true;
}

// The quoted names are the keys scene data must use, so renaming one here breaks the scenes that
// use it, while renaming a C++ member does not.
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("targetPicture", &Camera::targetPicture)
        .Field("targetLive", &Camera::targetLive)
        .Field("targetSize", &Camera::targetSize)
        .Field("targetShownBy", &Camera::targetShownBy);
    registry.Register<Light>("Light")
        .Enum("lightType", &Light::type, {{"Directional", LightType::Directional}, {"Ambient", LightType::Ambient}})
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity);
    registry.Register<Fog>("Fog").Field("color", &Fog::color).Field("start", &Fog::start).Field("end", &Fog::end);
    registry.Register<MeshRenderer>("MeshRenderer")
        .Enum("mesh", &MeshRenderer::mesh, MeshKindNames())
        .Field("material", &MeshRenderer::material);
    registry.Register<Billboard>("Billboard")
        .Custom("picture", PictureField<Billboard>(&Billboard::picture))
        .Field("color", &Billboard::color)
        .Field("size", &Billboard::size)
        .Field("upright", &Billboard::upright)
        .Field("additive", &Billboard::additive);
    registry.Register<BlobShadow>("BlobShadow")
        .Field("radius", &BlobShadow::radius)
        .Field("opacity", &BlobShadow::opacity)
        .Field("maxDistance", &BlobShadow::maxDistance)
        .Field("offset", &BlobShadow::offset);
    // An enumerator of shape or space can be named in scene data only if it is listed in the pairs
    // here.
    registry.Register<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("destroyWhenDone", &ParticleSystem::destroyWhenDone)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravity", &ParticleSystem::gravity)
        .Enum("shape", &ParticleSystem::shape, {{"Sphere", ParticleShape::Sphere}, {"Cone", ParticleShape::Cone}})
        .Field("angle", &ParticleSystem::angle)
        .Field("radius", &ParticleSystem::radius)
        .Enum("space", &ParticleSystem::space, {{"World", ParticleSpace::World}, {"Local", ParticleSpace::Local}})
        .Custom("picture", PictureField<ParticleSystem>(&ParticleSystem::picture))
        .Field("additive", &ParticleSystem::additive)
        .Field("seed", &ParticleSystem::seed);
}

}  // namespace sk

/*
 * Feeds small JSON scenes through the scene loader and checks what the render components hold
 * afterwards, without drawing a frame. The tests use RenderWorld's LoadScene, which writes the
 * objects to a scene file in a temporary asset folder and returns an empty string or the loader's
 * error. Good scenes are checked field by field on the objects found by name. Broken ones come
 * from a table of cases, each pairing one faulty object with text its error must contain. The last
 * test separates resolving a picture's name, done at load, from decoding its file, done when the
 * picture library is asked for it.
 */
#include "RenderFixture.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace {

using rendertest::RenderWorld;

class RenderData : public RenderWorld {};

TEST_F(RenderData, SceneFilesSetTheRenderComponents) {
    const std::string error = LoadScene(R"(
      {"name": "Cam", "position": [0, 2, -8], "components": [
         {"type": "Camera", "fieldOfView": 50, "depth": 2, "backgroundColor": "#102030"}]},
      {"name": "Sun", "components": [{"type": "Light", "lightType": "Directional", "intensity": 0.8}]},
      {"name": "Amb", "components": [{"type": "Light", "lightType": "Ambient", "color": [0.2, 0.2, 0.3]}]},
      {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "Plane",
          "material": {"color": "#336633", "picture": "gradient_v", "tiling": [4, 4]}}]},
      {"name": "Coin", "components": [{"type": "MeshRenderer", "mesh": "Torus", "material": "#FFD700"},
                                      {"type": "BlobShadow", "radius": 0.3},
                                      {"type": "Billboard", "picture": "star", "size": [2, 2], "additive": true}]},
      {"name": "Sparks", "components": [{"type": "ParticleSystem", "burstCount": 12, "shape": "Sphere",
                                         "space": "Local", "looping": false, "startColor": [1, 0.5, 0, 1]}]}
    )");
    // Stops the test here on a failed load, since the lookups below dereference what Find returns
    // without a null check.
    ASSERT_EQ(error, "");
    auto* cam = world.Find("Cam")->GetComponent<sk::Camera>();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50.0f);
    EXPECT_EQ(cam->depth, 2);
    // Green is the middle byte of "#102030": 0x20 is 32, and 32 / 255 is about 0.125.
    EXPECT_NEAR(cam->backgroundColor.g, 0x20 / 255.0f, 1e-6f);
    EXPECT_EQ(world.Find("Amb")->GetComponent<sk::Light>()->type, sk::LightType::Ambient);
    auto* floor = world.Find("Floor")->GetComponent<sk::MeshRenderer>();
    EXPECT_EQ(floor->mesh, sk::MeshKind::Plane);
    EXPECT_EQ(floor->material.picture, "gradient_v");
    EXPECT_EQ(floor->material.tiling, glm::vec2(4, 4));
    auto* coin = world.Find("Coin");
    // The coin's material is a bare string, which sets just the colour. "#FFD700" has no alpha
    // digits, so alpha comes out as 1.
    EXPECT_EQ(coin->GetComponent<sk::MeshRenderer>()->material.color, (sk::Color{1.0f, 0xD7 / 255.0f, 0, 1}));
    EXPECT_TRUE(coin->GetComponent<sk::Billboard>()->additive);
    auto* sparks = world.Find("Sparks")->GetComponent<sk::ParticleSystem>();
    EXPECT_EQ(sparks->burstCount, 12);
    EXPECT_EQ(sparks->shape, sk::ParticleShape::Sphere);
    EXPECT_EQ(sparks->space, sk::ParticleSpace::Local);
}

struct BadField {
    const char* name;
    const char* object;
    const char* fragment;   // in the error, after the file and object
};

// RenderWorld already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class RenderDataErrors : public RenderWorld, public ::testing::WithParamInterface<BadField> {};

// A broken scene names its file, object and field, and nothing of it is left half-loaded.
TEST_P(RenderDataErrors, NameTheFileObjectAndField) {
    // The valid object goes first, so the loader meets the fault only after an object it could
    // have created.
    const std::string error = LoadScene(std::string("{\"name\": \"Keep\"},") + GetParam().object);
    ASSERT_NE(error, "");
    EXPECT_NE(error.find("S.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Bad"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
    EXPECT_EQ(world.Find("Keep"), nullptr);
}

// Quoted fragments such as 'mesh' expect the field's name; the unquoted ones expect the offending
// value or key itself. Each name becomes part of a test name, so it must be unique and hold only
// letters, digits or underscores.
const BadField kBad[] = {
    {"unknownMesh", R"({"name": "Bad", "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]})", "'mesh'"},
    {"missingPicture",
     R"({"name": "Bad", "components": [{"type": "MeshRenderer", "material": {"picture": "no_such_picture"}}]})",
     "no_such_picture"},
    {"pictureOutsideTheFolder", R"({"name": "Bad", "components": [{"type": "Billboard", "picture": "../../etc/passwd"}]})",
     "'picture'"},
    {"materialKey", R"({"name": "Bad", "components": [{"type": "MeshRenderer", "material": {"colour": "#FFFFFF"}}]})",
     "colour"},
    {"badColour", R"({"name": "Bad", "components": [{"type": "Camera", "backgroundColor": "blue"}]})", "'backgroundColor'"},
    {"particleShape", R"({"name": "Bad", "components": [{"type": "ParticleSystem", "shape": "Cube"}]})", "'shape'"},
    {"lightType", R"({"name": "Bad", "components": [{"type": "Light", "lightType": "Spot"}]})", "'lightType'"},
};
INSTANTIATE_TEST_SUITE_P(RenderData, RenderDataErrors, ::testing::ValuesIn(kBad), [](auto& i) { return i.param.name; });

// A picture file in the asset folder (subfolders too) is found; it overrides a code-drawn one.
TEST_F(RenderData, PictureFilesInTheAssetFolderResolve) {
    Write("pictures/icons/readme.txt", "");
    std::filesystem::create_directories(root / "pictures" / "icons");
    {
        // The inner block closes the stream, so the bytes are on disk before the scene is loaded.
        std::ofstream f(root / "pictures" / "icons" / "magnet.png", std::ios::binary);
        f << "not decoded at load time";
    }
    EXPECT_EQ(LoadScene(R"({"name": "M", "components": [{"type": "Billboard", "picture": "icons/magnet"}]})"), "");
    // The broken file is only found out when drawn, and then reported with its path.
    std::string err;
    // The name is the path below pictures/ without its extension, the same one the billboard used.
    EXPECT_EQ(pictures->Get("icons/magnet", &err), nullptr);
    EXPECT_NE(err.find("magnet.png"), std::string::npos) << err;
}

}  // namespace

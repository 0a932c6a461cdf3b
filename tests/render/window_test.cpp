// The real window under a private Xvfb with Mesa's software GL: it opens, draws a small fixture
// scene and the UI, and the captured picture shows them at the places the camera puts them; the
// sun's shadow falls where it should at each quality; water and lava move and light as they should;
// a shipped road shows its painted lines.

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "RenderFixture.h"
#include "XvfbServer.h"
#include "engine/data/AssetLibrary.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Fog.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngCodec.h"
#include "engine/render/SceneTarget.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {

const char* kFixture = R"(
  {"name": "Front", "position": [0, 0, -10], "components": [
     {"type": "Camera", "fieldOfView": 60, "backgroundColor": "#203040"}]},
  {"name": "Side", "active": false, "position": [0, 0, -10], "rotation": [0, 180, 0], "components": [
     {"type": "Camera", "backgroundColor": "#FF8000"}]},
  {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "intensity": 0.9}]},
  {"name": "RedBox", "position": [-3, 0, 0], "scale": [2, 2, 2], "components": [
     {"type": "MeshRenderer", "mesh": "Box", "material": {"color": "#FF0000", "emissive": true}}]},
  {"name": "GreenBall", "position": [3, 0, 0], "scale": [2, 2, 2], "components": [
     {"type": "MeshRenderer", "mesh": "Sphere", "material": "#20E020"}]},
  {"name": "WhiteCone", "position": [0, 2.5, 0], "components": [
     {"type": "MeshRenderer", "mesh": "Cone", "material": {"color": "#FFFFFF", "emissive": true}}]},
  {"name": "BlueTile", "position": [0, -2.5, 0], "components": [
     {"type": "MeshRenderer", "mesh": "Box", "material": {"color": "#FFFFFF", "picture": "solid:#0040FF", "emissive": true}}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
     {"name": "Dot", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [0, 0], "sizeDelta": [200, 200]},
        {"type": "Image", "sprite": "circle", "color": "#00FF00"}]},
     {"name": "Title", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "anchoredPosition": [20, -20], "sizeDelta": [600, 100]},
        {"type": "Text", "text": "SKARVEL", "fontSize": 60, "bold": true, "color": "#FFFFFF"}]},
     {"name": "Gauge", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
         "anchoredPosition": [0, 0], "sizeDelta": [200, 100]},
        {"type": "Image", "color": "#FF00FF", "fillMethod": "Horizontal", "fillAmount": 0.5}]}
  ]}
)";

// The server and the window outlive the world, whose renderer frees its GL objects in the window's
// context: bases are built first and destroyed last.
struct WindowHolder {
    rendertest::XvfbServer xvfb;
    sk::Window window;
};

class WindowTest : public WindowHolder, public rendertest::RenderWorld {
protected:
    void SetUp() override {
        RenderWorld::SetUp();
        std::string why;
        if (!xvfb.Start(why)) GTEST_SKIP() << why << "; skipping the window test";
        sk::WindowOptions o;
        o.width = 640;
        o.height = 360;
        o.vsync = false;
        ASSERT_TRUE(window.Open(o, why)) << why;
        sk::InstallUI(world);
        renderer = &world.AddSystem<sk::GLRenderer>(*pictures);
        ASSERT_TRUE(renderer->Init(why)) << why;
        size = window.drawableSize();
        renderer->SetViewport(size.x, size.y);
        sk::UISystem::Of(world).SetScreenSize(glm::vec2(size));
    }
    sk::Picture Frame() {
        window.PollEvents(device, &events);
        world.Step();
        sk::Picture pic;
        EXPECT_TRUE(renderer->Capture(pic));
        window.Swap();
        return pic;
    }
    static bool Near(const sk::Color& c, float r, float g, float b, float tol = 0.12f) {
        return std::abs(c.r - r) < tol && std::abs(c.g - g) < tol && std::abs(c.b - b) < tol;
    }
    // Find sees active objects only; this sees them all.
    sk::GameObject* Named(const std::string& name) {
        for (sk::GameObject* o : world.AllObjects())
            if (o->name == name) return o;
        return nullptr;
    }
    static int Bright(const sk::Picture& p, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const sk::Color c = p.At(x, y);
                if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) ++n;
            }
        return n;
    }

    sk::WindowEvents events;
    sk::DeviceInput* device = nullptr;
    sk::GLRenderer* renderer = nullptr;
    glm::ivec2 size{0};
};

TEST_F(WindowTest, DrawsTheFixtureSceneAndItsText) {
    ASSERT_EQ(size, glm::ivec2(640, 360));
    ASSERT_EQ(LoadScene(kFixture), "");
    const sk::Picture pic = Frame();
    ASSERT_EQ(pic.width, 640);
    ASSERT_EQ(pic.height, 360);
    // At 10 m with a 60 degree view, one metre is 31 pixels of this 360-pixel-high picture.
    EXPECT_TRUE(Near(pic.At(226, 180), 1, 0, 0, 0.02f)) << "red box, left of centre";
    const sk::Color ball = pic.At(414, 180);
    EXPECT_TRUE(ball.g > 0.3f && ball.g > 2.0f * ball.r && ball.g > 2.0f * ball.b) << "lit green ball, right of centre";
    EXPECT_TRUE(Near(pic.At(320, 110), 1, 1, 1, 0.02f)) << "white cone above the centre";
    EXPECT_TRUE(Near(pic.At(320, 180), 0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 0.02f)) << "background";
    EXPECT_TRUE(Near(pic.At(320, 258), 0, 0x40 / 255.0f, 1, 0.03f)) << "the picture on the tile below the centre";
    // A picture on an image, tinted: a green disc in the bottom-left corner, its corner left clear.
    EXPECT_TRUE(Near(pic.At(50, 310), 0, 1, 0, 0.03f)) << "disc centre";
    EXPECT_TRUE(Near(pic.At(2, 358), 0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 0.03f)) << "outside the disc";
    // The gauge: half filled from the left, in the bottom-right corner (canvas scale 0.5 here).
    EXPECT_TRUE(Near(pic.At(560, 335), 1, 0, 1, 0.02f));
    EXPECT_TRUE(Near(pic.At(620, 335), 0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 0.02f));
    // The title's letters in the top-left corner, and nowhere else up there.
    EXPECT_GT(Bright(pic, 10, 10, 250, 50), 300);
    EXPECT_EQ(Bright(pic, 400, 10, 640, 50), 0);
    EXPECT_GT(renderer->stats().glyphs, 5);
    EXPECT_EQ(renderer->stats().meshes, 4);

    // The screenshot file holds the same picture.
    const std::string file = (root / "shot.png").string();
    std::string error;
    ASSERT_TRUE(sk::PngCodec::Write(file, pic, error)) << error;
    sk::Picture back;
    ASSERT_TRUE(sk::PngCodec::Read(file, back, error)) << error;
    EXPECT_EQ(back.pixels, pic.pixels);
    // To look at it: SKARVEL_KEEP_SHOT=/tmp/fixture.png
    if (const char* keep = std::getenv("SKARVEL_KEEP_SHOT")) sk::PngCodec::Write(keep, pic, error);
}

TEST_F(WindowTest, SwitchingTheActiveCameraObjectSwitchesThePicture) {
    ASSERT_EQ(LoadScene(kFixture), "");
    Frame();
    Named("Front")->SetActive(false);
    Named("Side")->SetActive(true);   // looking away from everything
    const sk::Picture pic = Frame();
    EXPECT_TRUE(Near(pic.At(320, 180), 1, 0x80 / 255.0f, 0, 0.02f));
    EXPECT_TRUE(Near(pic.At(226, 180), 1, 0x80 / 255.0f, 0, 0.02f));
    // A hidden object is gone from the very next frame.
    Named("Side")->SetActive(false);
    Named("Front")->SetActive(true);
    Named("RedBox")->SetActive(false);
    EXPECT_TRUE(Near(Frame().At(226, 180), 0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 0.02f));
}

// Window events reach the input and the game: keys are held until released, and a focus loss
// lets go of everything and tells the listeners (the game pauses and saves on it).
TEST_F(WindowTest, EventsFeedTheInputAndFocusLossIsReported) {
    sk::Input& input = *sk::Input::Find(world);
    device = &input.AddSource<sk::DeviceInput>();
    std::vector<bool> focus;
    events.onFocusChanged.Add([&](bool on) { focus.push_back(on); });
    bool toggled = false;
    window.onFullscreenToggled = [&](bool) { toggled = true; };

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&key);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(sk::Key::Space));
    Frame();
    EXPECT_TRUE(input.GetKey(sk::Key::Space));

    // A finger, placed in window fractions, reads in UI pixels (y up).
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    SDL_PushEvent(&finger);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_NEAR(input.GetTouch(0).position.x, 160.0f, 0.5f);
    EXPECT_NEAR(input.GetTouch(0).position.y, 270.0f, 0.5f);
    finger.type = SDL_FINGERUP;
    SDL_PushEvent(&finger);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, sk::TouchPhase::Ended);

    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
    Frame();
    EXPECT_FALSE(input.GetKey(sk::Key::Space));
    EXPECT_EQ(focus, std::vector<bool>{false});
    EXPECT_FALSE(events.focused);

    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&f11);
    SDL_Event gained = lost;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&gained);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Frame();
    EXPECT_TRUE(toggled);
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_TRUE(window.quitRequested());
}

// A pad plugged in while the game runs takes a slot, its buttons and sticks read through the
// input, and unplugging it frees the slot and lets go of its buttons.
TEST_F(WindowTest, GamepadsComeAndGoWhileTheGameRuns) {
    sk::Input& input = *sk::Input::Find(world);
    device = &input.AddSource<sk::DeviceInput>();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) GTEST_SKIP() << "no virtual pad: " << SDL_GetError();
    Frame();
    ASSERT_TRUE(input.IsGamepadConnected(0));
    SDL_Joystick* pad = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && !pad; ++i)
        if (SDL_JoystickIsVirtual(i)) pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    ASSERT_NE(pad, nullptr);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Frame();
    EXPECT_TRUE(input.GetGamepadButton(0, sk::GamepadButton::South));
    EXPECT_NEAR(input.GetGamepadAxis(0, sk::GamepadAxis::LeftX), 1.0f, 1e-3f);
    SDL_JoystickDetachVirtual(index);
    Frame();
    EXPECT_FALSE(input.IsGamepadConnected(0));
    EXPECT_FALSE(input.GetGamepadButton(0, sk::GamepadButton::South));
}

// A click of the mouse goes window -> input -> UI: the button under it runs its onClick once.
TEST_F(WindowTest, AMouseClickPressesTheButtonUnderIt) {
    device = &sk::Input::Find(world)->AddSource<sk::DeviceInput>();
    ASSERT_EQ(LoadScene(R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Play", "components": [
           {"type": "RectTransform", "sizeDelta": [300, 120]},
           {"type": "Image", "color": "#2060FF"}, {"type": "Button"}]}]})"),
              "");
    int clicks = 0;
    Named("Play")->GetComponent<sk::Button>()->onClick.AddListener([&] { ++clicks; });
    Frame();
    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    };
    mouse(SDL_MOUSEMOTION, 600, 40);   // off the button
    mouse(SDL_MOUSEBUTTONDOWN, 600, 40);
    mouse(SDL_MOUSEBUTTONUP, 600, 40);
    Frame();
    Frame();
    EXPECT_EQ(clicks, 0);
    mouse(SDL_MOUSEMOTION, 320, 180);   // the button fills the middle of the window
    mouse(SDL_MOUSEBUTTONDOWN, 320, 180);
    Frame();
    mouse(SDL_MOUSEBUTTONUP, 320, 180);
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);
}

// A box on a floor under a low sun from the side: the floor is darker where the box hides the sun.
const char* kSunAndBox = R"(
  {"name": "Eye", "position": [0, 12, -12], "rotation": [45, 0, 0], "components": [
     {"type": "Camera", "fieldOfView": 60, "backgroundColor": "#203040"}]},
  {"name": "Sun", "rotation": [40, 90, 0], "components": [{"type": "Light", "intensity": 0.9}]},
  {"name": "Sky", "components": [{"type": "Light", "lightType": "Ambient", "color": "#FFFFFF", "intensity": 0.3}]},
  {"name": "Floor", "position": [0, -0.1, 0], "scale": [30, 0.2, 30], "components": [
     {"type": "MeshRenderer", "mesh": "Box", "material": "#FFFFFF"}]},
  {"name": "Crate", "position": [0, 1, 0], "scale": [2, 2, 2], "components": [
     {"type": "MeshRenderer", "mesh": "Box", "material": "#FFFFFF"}]}
)";

class SunShadow : public WindowTest, public ::testing::WithParamInterface<sk::RenderQuality> {
protected:
    // The floor's brightness (red) at a point of the world, through the frame's own camera.
    float FloorAt(const sk::Picture& pic, glm::vec3 world) const {
        const sk::FrameView& v = renderer->lastFrame().view;
        const glm::vec4 clip = v.projection * v.view * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(pic.width));
        const int y = static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(pic.height));
        return pic.At(x, y).r;
    }

    // The sun comes down from -x at 40 degrees: the 2 m box shades the floor out to x = 3.4.
    void ExpectTheShadowsOf(sk::RenderQuality q, const sk::Picture& pic) const {
        const float shaded = FloorAt(pic, {2.2f, 0.0f, 0.0f});
        const float open = FloorAt(pic, {-2.2f, 0.0f, 0.0f});
        const float far = FloorAt(pic, {5.5f, 0.0f, 0.0f});
        if (sk::ShadowsFor(q).texels == 0) {
            EXPECT_NEAR(shaded, open, 0.03f) << "no shadows at " << sk::RenderQualityName(q);
        } else {
            EXPECT_LT(shaded, open * 0.75f) << "in the box's shadow at " << sk::RenderQualityName(q);
            EXPECT_NEAR(far, open, 0.03f) << "past the shadow's end the floor is lit again";
        }
    }
};

TEST_P(SunShadow, TheBoxShadesTheFloorOnTheFarSideFromTheSun) {
    renderer->SetQuality(GetParam());
    ASSERT_EQ(LoadScene(kSunAndBox), "");
    Frame();
    ExpectTheShadowsOf(GetParam(), Frame());
}

// Each quality's shaders have its shadows built in: a change from this quality to any other shows
// the other's shadows (or none) on the very next frame.
TEST_P(SunShadow, AChangeOfQualityShowsOnTheNextFrame) {
    renderer->SetQuality(GetParam());
    ASSERT_EQ(LoadScene(kSunAndBox), "");
    Frame();
    for (sk::RenderQuality q : {sk::RenderQuality::Low, sk::RenderQuality::Medium, sk::RenderQuality::High}) {
        if (q == GetParam()) continue;
        renderer->SetQuality(q);
        ExpectTheShadowsOf(q, Frame());
        renderer->SetQuality(GetParam());
        ExpectTheShadowsOf(GetParam(), Frame());
    }
}

// A frame with nothing opaque near the sun's view (the crate gone, the floor turned see-through)
// still looks the map up: it must read as open sky, not as the last frame's crate.
TEST_P(SunShadow, NoCasterLeftMeansNoShadowLeft) {
    renderer->SetQuality(GetParam());
    ASSERT_EQ(LoadScene(kSunAndBox), "");
    Frame();
    ExpectTheShadowsOf(GetParam(), Frame());
    world.Find("Crate")->SetActive(false);
    world.Find("Floor")->GetComponent<sk::MeshRenderer>()->material.color.a = 0.99f;
    const sk::Picture pic = Frame();
    EXPECT_NEAR(FloorAt(pic, {2.2f, 0.0f, 0.0f}), FloorAt(pic, {-2.2f, 0.0f, 0.0f}), 0.03f) << "a stale shadow";
}

INSTANTIATE_TEST_SUITE_P(Qualities, SunShadow,
                         ::testing::Values(sk::RenderQuality::Low, sk::RenderQuality::Medium, sk::RenderQuality::High),
                         [](const auto& info) { return std::string(sk::RenderQualityName(info.param)); });

// Land a kilometre wide under fog that starts 40 m off: the ground at the camera's feet shows its
// own colour, whatever the fog does at the land's far corners.
TEST_F(WindowTest, FogGoesByEachPointsOwnDistanceAcrossABigMesh) {
    ASSERT_EQ(LoadScene(R"(
      {"name": "Eye", "position": [0, 5, 0], "rotation": [50, 0, 0], "components": [
         {"type": "Camera", "fieldOfView": 60, "backgroundColor": "#203040"}]},
      {"name": "Air", "components": [{"type": "Fog", "color": "#FF00FF", "start": 40, "end": 150}]},
      {"name": "Land", "scale": [1000, 1, 1000], "components": [
         {"type": "MeshRenderer", "mesh": "Plane", "material": {"color": "#FFFFFF", "emissive": true}}]})"),
              "");
    Frame();
    const sk::Picture pic = Frame();
    const sk::Color near = pic.At(pic.width / 2, pic.height * 3 / 4);
    EXPECT_GT(near.g, 0.9f) << "the near ground is fogged like the far corners";
}

// A pool of water beside a pool of lava under a sky far enough away that its fog never reaches them.
const char* kPools = R"(
  {"name": "Eye", "position": [0, 7, -7], "rotation": [40, 0, 0], "components": [
     {"type": "Camera", "fieldOfView": 60, "backgroundColor": "#203040"}]},
  {"name": "Sun", "rotation": [50, 20, 0], "components": [{"type": "Light", "intensity": 0.9}]},
  {"name": "Sky", "components": [{"type": "Light", "lightType": "Ambient", "color": "#FFFFFF", "intensity": 0.4},
                                 {"type": "Fog", "color": "#FF2020", "start": 500, "end": 1000}]},
  {"name": "Water", "position": [-3.5, -0.5, 3], "scale": [6, 1, 10], "components": [
     {"type": "MeshRenderer", "mesh": "Box", "material": {"color": "#3FA9F5", "surface": "water"}}]},
  {"name": "Lava", "position": [3.5, -0.5, 3], "scale": [6, 1, 10], "components": [
     {"type": "MeshRenderer", "mesh": "Box", "material": {"color": "#FF6A2A", "surface": "lava"}}]}
)";

class SurfaceLook : public SunShadow {
protected:
    // The colours at a few points spread over a pool's top.
    std::vector<glm::vec3> Samples(const sk::Picture& pic, float x) const {
        std::vector<glm::vec3> out;
        for (float dx : {-1.5f, 0.0f, 1.5f})
            for (float z : {0.5f, 3.0f, 5.5f}) {
                const sk::FrameView& v = renderer->lastFrame().view;
                const glm::vec4 clip = v.projection * v.view * glm::vec4(x + dx, 0.0f, z, 1.0f);
                const glm::vec2 ndc = glm::vec2(clip) / clip.w;
                const sk::Color c = pic.At(static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(pic.width)),
                                           static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(pic.height)));
                out.push_back({c.r, c.g, c.b});
            }
        return out;
    }
    static float Change(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
        float sum = 0.0f;
        for (size_t i = 0; i < a.size(); ++i) sum += glm::length(a[i] - b[i]);
        return sum / static_cast<float>(a.size());
    }
    static float Redness(const std::vector<glm::vec3>& a) {
        float sum = 0.0f;
        for (const glm::vec3& c : a) sum += c.r - c.g;
        return sum / static_cast<float>(a.size());
    }
    sk::Picture After(int frames) {
        for (int i = 1; i < frames; ++i) world.Step();
        return Frame();
    }
};

TEST_P(SurfaceLook, WaterRipplesAndMirrorsTheSkyAboveLow) {
    renderer->SetQuality(GetParam());
    ASSERT_EQ(LoadScene(kPools), "");
    Frame();
    const auto before = Samples(Frame(), -3.5f);
    const auto later = Samples(After(60), -3.5f);
    world.Find("Sky")->GetComponent<sk::Fog>()->color = sk::Color(0.1f, 0.9f, 0.1f);
    const auto greenSky = Samples(Frame(), -3.5f);
    const float ripple = Change(before, later);
    const float mirror = Redness(later) - Redness(greenSky);
    if (GetParam() == sk::RenderQuality::Low) {
        EXPECT_LT(ripple, 0.01f) << "Low keeps its water still";
        EXPECT_LT(mirror, 0.02f) << "Low's water shows no sky";
    } else {
        EXPECT_GT(ripple, 0.02f) << "the water does not move";
        EXPECT_GT(mirror, 0.1f) << "the water does not mirror the sky";
    }
}

TEST_P(SurfaceLook, LavaGlowsWithoutLightAndFlowsAboveLow) {
    renderer->SetQuality(GetParam());
    ASSERT_EQ(LoadScene(kPools), "");
    world.Find("Sun")->GetComponent<sk::Light>()->intensity = 0.0f;
    world.Find("Sky")->GetComponent<sk::Light>()->intensity = 0.0f;
    Frame();
    const sk::Picture dark = Frame();
    const auto lava = Samples(dark, 3.5f);
    float glow = 0.0f;
    for (const glm::vec3& c : lava) glow += c.r / static_cast<float>(lava.size());
    EXPECT_GT(glow, 0.3f) << "lava is dark without the sun";
    const float flow = Change(lava, Samples(After(60), 3.5f));
    if (GetParam() == sk::RenderQuality::Low) EXPECT_LT(flow, 0.01f) << "Low keeps its lava still";
    else EXPECT_GT(flow, 0.02f) << "the lava does not flow";
}

INSTANTIATE_TEST_SUITE_P(Qualities, SurfaceLook,
                         ::testing::Values(sk::RenderQuality::Low, sk::RenderQuality::Medium, sk::RenderQuality::High),
                         [](const auto& info) { return std::string(sk::RenderQualityName(info.param)); });

// The scene is drawn at the quality's fraction of the window and scaled up to all of it; the UI
// drawn after it stays at the window's own size, so its text is as sharp at Low as at High.
class SceneScale : public WindowTest, public ::testing::WithParamInterface<sk::RenderQuality> {};

TEST_P(SceneScale, TheSceneFillsTheWindowAtItsFractionAndTheUIStaysFullSize) {
    ASSERT_EQ(LoadScene(kFixture), "");
    renderer->SetQuality(sk::RenderQuality::High);
    const sk::Picture full = Frame();
    ASSERT_EQ(renderer->sceneWidth(), 640);
    renderer->SetQuality(GetParam());
    const sk::Picture pic = Frame();
    const float scale = sk::ResolutionScaleFor(GetParam());
    EXPECT_EQ(renderer->sceneWidth(), sk::SceneTarget::Scaled(640, scale));
    EXPECT_EQ(renderer->sceneHeight(), sk::SceneTarget::Scaled(360, scale));
    ASSERT_EQ(pic.width, 640);
    // The scene where it is at full size, out to the window's far corner.
    EXPECT_TRUE(Near(pic.At(226, 180), 1, 0, 0, 0.03f)) << "red box, left of centre";
    EXPECT_TRUE(Near(pic.At(320, 110), 1, 1, 1, 0.03f)) << "white cone above the centre";
    EXPECT_TRUE(Near(pic.At(638, 2), 0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 0.02f)) << "background, top right";
    // The UI over it, pixel for pixel as at full scale.
    EXPECT_TRUE(Near(pic.At(50, 310), 0, 1, 0, 0.03f)) << "disc centre";
    EXPECT_EQ(Bright(pic, 10, 10, 250, 50), Bright(full, 10, 10, 250, 50)) << "the title's letters changed";
}

INSTANTIATE_TEST_SUITE_P(Qualities, SceneScale,
                         ::testing::Values(sk::RenderQuality::Low, sk::RenderQuality::Medium, sk::RenderQuality::High),
                         [](const auto& info) { return std::string(sk::RenderQualityName(info.param)); });

// Floor C's first road as it ships (its drawn parts; its deck, spawns and limits are the game's)
// seen from straight above: yellow centre dashes, three metres in every eight, white edge lines
// near both kerbs and dark asphalt between, and the zebra's stripes where the course crosses.
TEST_F(WindowTest, AShippedRoadShowsItsPaintedLinesDashesAndZebra) {
    std::ifstream in(sk::AssetLibrary::DefaultRoot() + "/templates/CourseC.json");
    const nlohmann::json course = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(course.is_discarded());
    std::string parts;
    std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& o) {
        if (o.value("name", "") == "Road0") {
            for (const nlohmann::json& part : o["children"]) {
                const auto& components = part.value("components", nlohmann::json::array());
                if (components.empty() || !std::all_of(components.begin(), components.end(), [](const nlohmann::json& c) {
                        return c.value("type", "") == "MeshRenderer";
                    }))
                    continue;
                parts += ", " + part.dump();
            }
            return;
        }
        for (const nlohmann::json& child : o.value("children", nlohmann::json::array())) find(child);
    };
    find(course);
    ASSERT_FALSE(parts.empty()) << "no Road0 in CourseC";
    ASSERT_EQ(LoadScene(R"(
      {"name": "Eye", "position": [-18, 20, 0], "rotation": [90, 0, 0], "components": [
         {"type": "Camera", "fieldOfView": 60, "backgroundColor": "#203040"}]},
      {"name": "Sun", "rotation": [50, 20, 0], "components": [{"type": "Light", "intensity": 0.9}]},
      {"name": "Sky", "components": [{"type": "Light", "lightType": "Ambient", "color": "#FFFFFF", "intensity": 0.4}]})" +
                        parts),
              "");
    Frame();
    const sk::Picture pic = Frame();
    const sk::FrameView& view = renderer->lastFrame().view;
    auto at = [&](float x, float z) {
        const glm::vec4 clip = view.projection * view.view * glm::vec4(x, 0.02f, z, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const sk::Color c = pic.At(static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(pic.width)),
                                   static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(pic.height)));
        return glm::vec3(c.r, c.g, c.b);
    };
    auto yellow = [](glm::vec3 c) { return c.r > 0.6f && c.g > 0.45f && c.b < 0.4f; };
    auto white = [](glm::vec3 c) { return std::min({c.r, c.g, c.b}) > 0.6f; };
    auto dark = [](glm::vec3 c) { return std::max({c.r, c.g, c.b}) < 0.4f; };
    // The share of the points along the road (x from `x0` to `x1`) at `z` that `paint` takes.
    auto share = [&](float x0, float x1, float z, auto paint) {
        int n = 0, hit = 0;
        for (float x = x0; x < x1; x += 0.1f, ++n) hit += paint(at(x, z));
        return static_cast<float>(hit) / static_cast<float>(n);
    };
    const float edge = 3.3f - 0.34f;   // the carriageway is 6.6 m; its lines lie 0.34 m in
    EXPECT_NEAR(share(-36.0f, -4.0f, 0.0f, yellow), 3.0f / 8.0f, 0.06f) << "the centre dashes";
    EXPECT_GT(share(-36.0f, -4.0f, edge, white), 0.9f) << "the far edge line";
    EXPECT_GT(share(-36.0f, -4.0f, -edge, white), 0.9f) << "the near edge line";
    EXPECT_GT(share(-36.0f, -4.0f, 1.5f, dark), 0.9f) << "the asphalt of a lane";
    EXPECT_NEAR(share(-2.0f, 2.0f, 0.0f, white), 0.5f, 0.08f) << "the zebra's stripes";
}

// A camera that draws into a picture: the UI image naming "view_NAME" shows what it sees, the
// window keeps its own camera, a still picture is drawn once and again only at a new size, and a
// live one only while the image it is shown by is up.
const char* kPictureCameras = R"(
  {"name": "Front", "position": [0, 0, -10], "components": [
     {"type": "Camera", "backgroundColor": "#203040"}]},
  {"name": "Still", "position": [100, 0, -6], "components": [
     {"type": "Camera", "backgroundColor": "#FF8000", "depth": 1, "targetPicture": "still", "targetLive": false}]},
  {"name": "RedBox", "position": [100, 0, 0], "scale": [2, 2, 2], "components": [
     {"type": "MeshRenderer", "mesh": "Box", "material": {"color": "#FF0000", "emissive": true}}]},
  {"name": "Live", "position": [100, 0, -6], "components": [
     {"type": "Camera", "targetPicture": "live", "targetShownBy": "Canvas/Card", "targetSize": [64, 64]}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
     {"name": "Shown", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1]},
        {"type": "Image", "sprite": "view_still"}]},
     {"name": "Card", "active": false, "components": [
        {"type": "RectTransform", "anchorMin": [0.9, 0.9], "anchorMax": [1, 1]},
        {"type": "Image", "sprite": "view_live"}]}
  ]}
)";

TEST_F(WindowTest, ACamerasPictureShowsWhatItSeesAndAStillIsDrawnOnce) {
    ASSERT_EQ(LoadScene(kPictureCameras), "");
    auto* still = Named("Still")->GetComponent<sk::Camera>();
    auto* live = Named("Live")->GetComponent<sk::Camera>();
    sk::Picture pic = Frame();
    // The left half is the still's picture: the box in its middle on its orange background.
    EXPECT_TRUE(Near(pic.At(160, 180), 1, 0, 0, 0.05f)) << "the box, in the picture";
    EXPECT_TRUE(Near(pic.At(20, 20), 1, 0x80 / 255.0f, 0, 0.05f)) << "the picture's background";
    // The right half is the window's own camera, which sees none of it.
    EXPECT_TRUE(Near(pic.At(480, 180), 0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 0.02f)) << "the window's view";
    for (int i = 0; i < 3; ++i) pic = Frame();
    EXPECT_EQ(still->targetDrawCount, 1) << "a still picture is drawn once";
    EXPECT_TRUE(Near(pic.At(160, 180), 1, 0, 0, 0.05f)) << "and kept";
    EXPECT_EQ(live->targetDrawCount, 0) << "drawn while the image showing it is hidden";

    renderer->SetViewport(480, 270);   // the window changed size
    sk::UISystem::Of(world).SetScreenSize({480.0f, 270.0f});
    pic = Frame();
    EXPECT_EQ(still->targetDrawCount, 2) << "a new size draws the still again";
    // The buffers it was first drawn in went back after that draw: it is drawn whole in new ones.
    EXPECT_TRUE(Near(pic.At(120, 135), 1, 0, 0, 0.05f)) << "the box, in the still drawn again";
    EXPECT_TRUE(Near(pic.At(10, 10), 1, 0x80 / 255.0f, 0, 0.05f)) << "its background, drawn again";
    pic = Frame();
    EXPECT_TRUE(Near(pic.At(120, 135), 1, 0, 0, 0.05f)) << "and kept after";

    Named("Card")->SetActive(true);
    for (int i = 0; i < 3; ++i) pic = Frame();   // long enough for the UI to be kept in its layer
    EXPECT_EQ(live->targetDrawCount, 3) << "a live picture is drawn every frame it is shown";
    const glm::ivec2 card{456, 13};   // the card's middle, top right of the 480 x 270 window
    EXPECT_TRUE(Near(pic.At(card.x, card.y), 1, 0, 0, 0.05f)) << "the box, in the live picture";
    renderer->SetQuality(sk::RenderQuality::Low);   // the live picture made at the quality's fraction
    pic = Frame();
    EXPECT_TRUE(Near(pic.At(card.x, card.y), 1, 0, 0, 0.05f)) << "the box, in the live picture at Low";
    EXPECT_TRUE(Near(pic.At(120, 135), 1, 0, 0, 0.05f)) << "the still, kept";
    Named("RedBox")->SetActive(false);
    pic = Frame();
    EXPECT_FALSE(Near(pic.At(card.x, card.y), 1, 0, 0, 0.2f)) << "the card still shows the box that went";

    // The scene goes (its cameras with it, and their pictures' textures); coming back draws anew.
    ASSERT_EQ(LoadScene(R"({"name": "Front", "components": [{"type": "Camera", "backgroundColor": "#203040"}]})"), "");
    Frame();
    ASSERT_EQ(LoadScene(kPictureCameras), "");
    pic = Frame();
    EXPECT_EQ(Named("Still")->GetComponent<sk::Camera>()->targetDrawCount, 1);
    EXPECT_TRUE(Near(pic.At(120, 135), 1, 0, 0, 0.05f)) << "the box, in the still made again";
    EXPECT_TRUE(Near(pic.At(10, 10), 1, 0x80 / 255.0f, 0, 0.05f)) << "its background";
}

}  // namespace

namespace {

// A menu in small: two full-screen see-through panels (most of a menu's fill), a button that
// lights up under the mouse, and a label the test rewrites.
const char* kSteadyMenu = R"(
  {"name": "Eye", "components": [{"type": "Camera", "backgroundColor": "#102030"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
     {"name": "Back", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": "#3060C0C0"}]},
     {"name": "Shade", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": "#00000050"}]},
     {"name": "Play", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 120]},
        {"type": "Image", "color": "#FFFFFF"},
        {"type": "Button", "colors": {"normal": "#2040FF", "highlighted": "#FF2020", "fadeDuration": 0}}]},
     {"name": "Best", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "anchoredPosition": [20, -20], "sizeDelta": [600, 100]},
        {"type": "Text", "text": "BEST", "fontSize": 60, "bold": true, "color": "#FFFFFF"}]}
  ]}
)";

// The largest difference of one channel between two pictures, in 1/255 steps.
int Difference(const sk::Picture& a, const sk::Picture& b) {
    int worst = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<int>(a.pixels[i]) - static_cast<int>(b.pixels[i])));
    return a.pixels.size() == b.pixels.size() ? worst : 255;
}

}  // namespace

// While the menu stands still its UI comes from the layer, and looks as drawn item by item; a
// button lit by the mouse and a rewritten label show on the very next frame, never the old picture.
TEST_F(WindowTest, TheSteadyUILayerLooksTheSameAndFollowsEveryChange) {
    device = &sk::Input::Find(world)->AddSource<sk::DeviceInput>();
    ASSERT_EQ(LoadScene(kSteadyMenu), "");
    auto drawnAsUsual = [&] {
        renderer->SetUILayer(false);
        const sk::Picture p = Frame();
        renderer->SetUILayer(true);
        return p;
    };
    for (int i = 0; i < 3; ++i) Frame();
    const sk::Picture layered = Frame();
    ASSERT_NE(renderer->lastUILayer(), nullptr);
    EXPECT_GT(renderer->lastUILayer()->layered, 0u) << "a steady menu is laid from its layer";
    EXPECT_FALSE(renderer->lastUILayer()->redraw);
    EXPECT_LE(Difference(layered, drawnAsUsual()), 2);

    for (int i = 0; i < 3; ++i) Frame();
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 320;   // the button fills the middle of the window
    move.motion.y = 180;
    SDL_PushEvent(&move);
    Frame();   // the pointer reaches the button
    const sk::Picture lit = Frame();
    const sk::Color c = lit.At(320, 180);
    EXPECT_GT(c.r, 0.8f) << "the button under the mouse is lit";
    EXPECT_LT(c.b, 0.3f);
    EXPECT_LE(Difference(lit, drawnAsUsual()), 2);

    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_GT(Bright(Frame(), 40, 10, 250, 50), 100);
    Named("Best")->GetComponent<sk::Text>()->text = "B";
    const sk::Picture shortened = Frame();
    EXPECT_GT(Bright(shortened, 10, 10, 40, 50), 20) << "the new label";
    EXPECT_EQ(Bright(shortened, 40, 10, 250, 50), 0) << "the rest of the old label is gone from the picture";
    EXPECT_LE(Difference(shortened, drawnAsUsual()), 2);
}

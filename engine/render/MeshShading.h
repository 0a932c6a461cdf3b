#pragma once
// The mesh shaders, one program for each way a mesh is coloured, with the quality's choices
// (shadow look-ups, water and lava motion) compiled in. A software rasteriser runs both sides of
// every branch for every pixel, taken or not, so a choice left to a uniform costs its texture
// reads on every mesh; here a pixel reads only what its own look needs.

#include <array>
#include <memory>
#include <string>

#include "engine/render/RenderFrame.h"
#include "engine/render/ShaderProgram.h"

namespace sk {

// How a mesh's pixels get their colour.
enum class MeshLook { Plain = 0, Picture = 1, Tile = 2, Water = 3, Lava = 4 };

struct MeshShadingOptions {
    int shadows = 0;   // 0 none, 1 one filtered look-up, 2 four of them (soft edges)
    int effects = 1;   // 0 water and lava lie still, 1 they move, 2 with a second layer each
    bool operator==(const MeshShadingOptions&) const = default;
};

class MeshShading {
public:
    static constexpr int kLooks = 5;

    static MeshLook LookOf(const MeshInstance& m);
    // The fragment shader's source for one look under the options (for the compiler and tests).
    static std::string FragmentSource(MeshLook look, const MeshShadingOptions& options);
    static const char* VertexSource();

    // Compiles the programs for `options` unless they are the ones held; false with the reason
    // (the programs held before stay).
    bool Prepare(const MeshShadingOptions& options, std::string& error);
    const MeshShadingOptions& options() const { return options_; }
    ShaderProgram& Program(MeshLook look) { return *programs_[static_cast<int>(look)]; }
    // Sets a uniform on every program.
    template <typename T>
    void SetAll(const char* name, const T& value) {
        for (auto& p : programs_)
            if (p) {
                p->Use();
                p->Set(name, value);
            }
    }

private:
    std::array<std::unique_ptr<ShaderProgram>, kLooks> programs_;
    MeshShadingOptions options_;
    bool built_ = false;
};

}  // namespace sk

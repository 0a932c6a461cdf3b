#pragma once
// A world with the input system and a scripted source, stepped in 1/60 s frames.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace sktest {

class InputWorld : public ::testing::Test {
protected:
    InputWorld() : input(world.AddSystem<sk::Input>()), script(input.AddSource<sk::ScriptedInput>()) {}

    void Frame() { world.Step(); }
    void Frames(int n) { world.RunFrames(n); }

    sk::World world;
    sk::Input& input;
    sk::ScriptedInput& script;
};

}  // namespace sktest

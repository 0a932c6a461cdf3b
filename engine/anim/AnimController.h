#pragma once
// The graph an animator plays, as scene data names it: {"type":"Animator","controller":"Character"}
// loads assets/anim/Character.json while the scene loads, so a missing or broken graph fails the
// load with the file, object and field named.

#include <memory>
#include <string>

#include "engine/anim/AnimGraph.h"
#include "engine/data/FieldCodec.h"

namespace sk {

struct AnimController {
    std::string name;                          // the graph's name ("" for none)
    std::shared_ptr<const AnimGraph> graph;    // the parsed graph, once resolved

    AnimController() = default;
    AnimController(std::string n) : name(std::move(n)) {}            // resolved at Awake
    AnimController(const char* n) : name(n) {}
    AnimController(std::shared_ptr<const AnimGraph> g) : name(g ? g->name : ""), graph(std::move(g)) {}
};

template <>
struct FieldCodec<AnimController> {
    static bool Read(const Json& j, AnimController& v, LoadContext& ctx, std::string& err);
};

}  // namespace sk

/*
 * Resolves parameter and state names to vector indices by exact match, scanning in order, with -1
 * when no entry has that name.
 */
#include "engine/anim/AnimGraph.h"

namespace sk {

int AnimGraph::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimGraph::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

}  // namespace sk

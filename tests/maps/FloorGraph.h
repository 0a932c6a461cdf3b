#pragma once
// The waypoint graph of a floor course as the game loads it: the children of "Waypoints", each
// naming its outgoing edges as children called "<kind>><target>".

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace skarvel::test {

struct Edge {
    std::string from, to, kind;
};

struct Graph {
    std::map<std::string, glm::vec3> points;
    std::vector<Edge> edges;
};

inline Graph ReadGraph(sk::Transform& waypoints) {
    Graph g;
    for (sk::Transform* p : waypoints.children()) {
        const std::string from = p->gameObject().name;
        g.points[from] = p->position();
        for (sk::Transform* e : p->children()) {
            const std::string& n = e->gameObject().name;
            const auto cut = n.find('>');
            if (cut == std::string::npos) {
                g.edges.push_back({from, "", n});
                continue;
            }
            g.edges.push_back({from, n.substr(cut + 1), n.substr(0, cut)});
        }
    }
    return g;
}

}  // namespace skarvel::test

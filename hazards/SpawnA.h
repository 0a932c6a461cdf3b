#pragma once
// A simpler timed car spawner. Its category sets the pace: "un" and "deux" tick every `temps`
// seconds, "trois" and "quatre" one second faster; any other text starts nothing.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRef.h"

namespace skarvel {

class SpawnA : public sk::Component {
public:
    std::vector<sk::Ref<sk::GameObject>> spwan1a;
    std::vector<sk::TemplateRef> Cars1;
    float temps = 0.0f;
    int AncienIndex = 0;
    int ind = 0;
    int indcar = 0;
    std::string Categories;
    float vitesse = 0.0f;

    SpawnA();
    void Start() override;
    void SpwanCarGrp1();

    int ticks() const { return ticks_; }   // ticks run so far, released or not

private:
    int ticks_ = 0;
};

}  // namespace skarvel

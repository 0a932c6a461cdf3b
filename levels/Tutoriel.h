#pragma once
// The first-run tutorial: instruction pages shown one at a time, then a tour of highlight pages,
// 3 s each, before the main buttons come back.

#include <vector>

#include "engine/core/Component.h"

namespace skarvel {

class Menu;

class Tutoriel : public sk::Component {
public:
    Tutoriel();

    std::vector<sk::Ref<sk::GameObject>> txtTuto;   // instruction pages
    sk::Ref<sk::GameObject> panel;                  // the instruction panel
    int i = 0;                                      // page shown
    std::vector<sk::Ref<sk::GameObject>> tutoTab;   // highlight pages

    // Next page; after the last one the panel closes and the highlight tour starts.
    void InstructionSuivante();

    bool touring() const { return touring_; }

    void Start() override;

private:
    sk::Sequence Tour();
    bool touring_ = false;
};

}  // namespace skarvel

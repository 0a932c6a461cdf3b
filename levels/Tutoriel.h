#pragma once
// The first-run tutorial: instruction pages shown one at a time, then a tour of highlight pages,
// 3 s each, before the main buttons come back. The tutorial's screen (the menu's `Tuto`, a dimming
// sheet that catches every click) closes with the tour, and opens again on its first page.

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

    // Opens the tutorial on its first page (the menu's tutorial button, the first launch).
    void Restart();
    // Closes it at once, tour or not, and gives the main buttons back (the back key).
    void Close();

    bool touring() const { return touring_; }

    void Start() override;

private:
    sk::Sequence Tour();
    void Finish();
    void FirstPage();   // the first instruction page on its panel, no highlight
    sk::GameObject* Screen();   // the tutorial's whole screen: the menu's Tuto, else the panel's parent
    bool touring_ = false;
};

}  // namespace skarvel

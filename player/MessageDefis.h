#pragma once
// One challenge card of the level's opening: the booster manager fills its picture and text; the
// card plays in, stays 2 s, plays out and removes itself a second later.

#include "engine/core/Component.h"

namespace sk {
class Image;
class Text;
}  // namespace sk

namespace skarvel {

class MessageDefis : public sk::Component {
public:
    MessageDefis();

    sk::Ref<sk::Image> imageMessageDefis;
    sk::Ref<sk::Text> txtMessageDefis;

    void Start() override;

private:
    sk::Sequence ShowCard();
};

}  // namespace skarvel

#pragma once
// One racer's row of the race standings: place, picture, name, what it collected, its time and
// the keys the race paid it. Filled by the standings table (Classement).

#include "engine/core/Component.h"

namespace sk {
class Image;
class Text;
}  // namespace sk

namespace skarvel {

class ClassementRow : public sk::Component {
public:
    sk::Ref<sk::Text> TxtPlace, TxtName, TxtTaken, TxtTime, TxtKeys;
    sk::Ref<sk::Image> ImgProfil;
    sk::Ref<sk::Image> Background;
    int actor = 0;   // the racer this row shows
};

}  // namespace skarvel

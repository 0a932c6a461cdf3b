#pragma once
// A marker the race scenes carry on coloured texts; it has no behaviour of its own.

#include "engine/core/Component.h"

namespace skarvel {

class ColorTxt : public sk::Component {};

}  // namespace skarvel

#pragma once
// A marker the race scenes carry on their root; it has no behaviour of its own.

#include "engine/core/Component.h"

namespace skarvel {

class MultiMain : public sk::Component {};

}  // namespace skarvel

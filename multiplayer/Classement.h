#pragma once
// A marker the race scenes carry on the ranking display; it has no behaviour of its own.

#include "engine/core/Component.h"

namespace skarvel {

class Classement : public sk::Component {};

}  // namespace skarvel

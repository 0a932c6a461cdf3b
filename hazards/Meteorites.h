#pragma once
// A falling-rock decoration: it carries no rule of its own (its look and motion are scene data).

#include "engine/core/Component.h"

namespace skarvel {

class Meteorites : public sk::Component {};

}  // namespace skarvel

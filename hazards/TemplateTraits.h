#pragma once
// What a template declares, read from its data before any copy of it exists (a spawner must know
// whether a template is an ambulance before it decides to release it).

#include <string>

#include "engine/core/TemplateRef.h"
#include "engine/core/World.h"

namespace skarvel {

// Whether the template's root object declares a component of type `type` (directly or through the
// template it starts from).
bool TemplateDeclares(sk::World& world, const sk::TemplateRef& tpl, const std::string& type);

}  // namespace skarvel

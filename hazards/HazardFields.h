#pragma once
// Data-file readers shared by the hazard components. An animal carries four trigger volumes of the
// same type on one object, so a volume field names its object's path and, after '#', which of that
// object's colliders it means: "." is the first, ".#2" the third.

#include <string>

#include "engine/data/FieldCodec.h"
#include "engine/physics/Collider.h"

namespace skarvel {

bool ReadColliderRef(const sk::Json& j, sk::Ref<sk::Collider>& v, sk::LoadContext& ctx, std::string& err);

}  // namespace skarvel

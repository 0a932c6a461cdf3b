/*
 * Builds the prefix for load errors, skipping empty parts, so callers must clear the ones gone
 * stale.
 */
#include "engine/data/LoadContext.h"

namespace sk {

std::string LoadContext::Where() const {
    std::string w = file + ":";
    if (!objectPath.empty()) w += " object '" + objectPath + "':";
    if (!component.empty()) w += " component '" + component + "':";
    if (!field.empty()) w += " field '" + field + "':";
    return w + " ";
}

}  // namespace sk

/*
 * Checks picture names as they are read from JSON, so that a PictureRef filled from data holds
 * either a well-formed relative name or nothing.
 */
#include "engine/ui/PictureRef.h"

#include <cctype>

namespace sk {

bool PictureRef::IsValidName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    if (name.find("..") != std::string::npos || name.find("//") != std::string::npos) return false;
    // The unsigned type matters: isalnum is undefined for negative char values.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-' && c != ' ' && c != '.' && c != '/') return false;
    return true;
}

bool FieldCodec<PictureRef>::Read(const Json& j, PictureRef& v, LoadContext&, std::string& err) {
    if (j.is_null()) return v = {}, true;
    if (!j.is_string()) return err = "expected a picture name", false;
    std::string name = j.get<std::string>();
    // An empty string is accepted as no picture. A refused name leaves v unchanged.
    if (!name.empty() && !PictureRef::IsValidName(name)) return err = "'" + name + "' is not a valid picture name", false;
    v.name = std::move(name);
    return true;
}

}  // namespace sk

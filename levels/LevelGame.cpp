/*
 * Keeps the ordered list of levels and the current one, and reads that list from JSON.
 * LoadCatalogue opens the file and checks its outer shape, then ReadCatalogue parses and validates
 * each entry. Failures return false with a message that gains context on the way up: the entry or
 * level first, then the path.
 */
#include "levels/LevelGame.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/data/AssetLibrary.h"

namespace skarvel {

void LevelGame::SetLevelActuel(const std::string& name) {
    // An unknown name leaves the current level as it was.
    if (LevelPtr found = Find(name)) LevelActuel = found;
}

void LevelGame::SetLevelActuel(int pos) {
    if (pos >= 0 && pos < static_cast<int>(TousLesLevels.size())) LevelActuel = TousLesLevels[pos];
}

void LevelGame::NextLevel(int pos) {
    // The search stops short of pos and of the final entry, so p + 1 stays in range. With ten
    // entries and pos 3, indices 0 to 2 are examined and the level can advance to index 3 at most.
    const int limit = std::min(pos, static_cast<int>(TousLesLevels.size()) - 1);
    for (int p = 0; p < limit; ++p)
        if (TousLesLevels[p] == LevelActuel && LevelActuel) {
            LevelActuel = TousLesLevels[p + 1];
            return;
        }
}

LevelPtr LevelGame::Find(const std::string& name) const {
    for (const auto& l : TousLesLevels)
        if (l && l->Level == name) return l;
    return nullptr;
}

int LevelGame::IndexOf(const ParametreLevels* level) const {
    // A null level gives -1 even if the list holds a null entry.
    for (size_t i = 0; i < TousLesLevels.size(); ++i)
        if (TousLesLevels[i].get() == level && level) return static_cast<int>(i);
    return -1;
}

int LevelGame::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < TousLesLevels.size(); ++i)
        if (TousLesLevels[i] && TousLesLevels[i]->Level == name) return static_cast<int>(i);
    return -1;
}

namespace {

// "A1".."J10": a floor letter, then a number from 1 to 10 without leading zero.
bool IsLevelName(const std::string& n) {
    // The length limit leaves at most two digits, so the conversion below cannot overflow. "A10"
    // passes, "A11" fails the final range test, and "A01" fails on its leading zero.
    if (n.size() < 2 || n.size() > 3 || n[0] < 'A' || n[0] > 'J') return false;
    for (size_t i = 1; i < n.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(n[i]))) return false;
    if (n[1] == '0') return false;
    const int number = std::stoi(n.substr(1));
    return number >= 1 && number <= 10;
}

}  // namespace

bool ReadCatalogue(const sk::Json& j, std::vector<LevelPtr>& out, sk::LoadContext& ctx, std::string& error) {
    // The comma expression sets the message and then yields false; the same form is used for the
    // other failures.
    if (!j.is_array()) return error = "expected a list of levels", false;
    std::vector<LevelPtr> levels;
    std::set<std::string> seen;
    for (size_t i = 0; i < j.size(); ++i) {
        auto level = std::make_shared<ParametreLevels>();
        std::string why;
        if (!ReadParametreLevels(j[i], *level, ctx, why))
            return error = "entry " + std::to_string(i) + ": " + why, false;
        if (!IsLevelName(level->Level))
            return error = "level '" + level->Level + "': field 'Level': expected a floor letter A-J and a number 1-10",
                   false;
        // The insertion fails on a repeated name, which matters because Find and IndexOf return
        // only the first match.
        if (!seen.insert(level->Level).second)
            return error = "level '" + level->Level + "': field 'Level': the name is used twice", false;
        levels.push_back(std::move(level));
    }
    // Winning the furthest level advances the unlock position by one, so the list must end with a
    // placeholder that can never be won.
    if (levels.empty() || !levels.back()->isComingSoon)
        return error = "the last level must be marked isComingSoon", false;
    // The caller's list is replaced only after every check has passed, so a rejected catalogue
    // leaves it untouched.
    out = std::move(levels);
    return true;
}

bool LoadCatalogue(const std::string& path, std::vector<LevelPtr>& out, std::string& error, sk::World* world) {
    auto json = sk::AssetLibrary::ReadJson(path, error);
    if (!json) return false;
    sk::LoadContext ctx;
    ctx.world = world;
    ctx.file = path;
    if (!json->is_object() || !json->contains("levels"))
        return error = path + ": expected an object with a \"levels\" list", false;
    std::string why;
    if (!ReadCatalogue((*json)["levels"], out, ctx, why)) return error = path + ": " + why, false;
    return true;
}

}  // namespace skarvel

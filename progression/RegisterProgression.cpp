/*
 * Tells the component registry how scene data fills the grade, the jobs manager and a row of the
 * jobs panel. Plain members are bound to a field by name, while the list of jobs has a reader of
 * its own, because each entry is a record with its own checks. The reader passes its error text
 * upward and the list puts the item's position in front, so a message leads from the entry to the
 * field.
 */
#include "progression/RegisterProgression.h"

#include "engine/data/ComponentRegistry.h"
#include "progression/GestionneurJobs.h"
#include "progression/GradeJoueur.h"
#include "progression/JobPrefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace skarvel {

namespace {

// A job in data: { "Nom": "Jumps", "Descrption": "...", "total": 100, "quantiteRecompense": 5,
// "RecompenseEnum": "Turbo" }; progress and the claimed flag come from the store, never from data.
bool ReadJob(const sk::Json& j, ParametreJob& job, std::string& err) {
    // The assignment binds tighter than the comma, so this form puts the text into err and returns
    // false.
    if (!j.is_object()) return err = "expected a job object", false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const sk::Json& v = it.value();
        const std::string where = "job '" + job.Nom + "': field '" + k + "': ";
        if (k == "Nom" || k == "Descrption") {
            if (!v.is_string()) return err = where + "expected a string", false;
            (k == "Nom" ? job.Nom : job.Descrption) = v.get<std::string>();
        } else if (k == "total" || k == "quantiteRecompense") {
            if (!v.is_number_integer() || v.get<long long>() < 0)
                return err = where + "expected a whole number of 0 or more", false;
            (k == "total" ? job.total : job.quantiteRecompense) = v.get<int>();
        } else if (k == "RecompenseEnum") {
            static const std::pair<const char*, Recompenses> kinds[] = {
                {"Turbo", Recompenses::Turbo}, {"Magnet", Recompenses::Magnet}, {"Finder", Recompenses::Finder},
                {"Life", Recompenses::Life},   {"Coins", Recompenses::Coins},   {"CubeMagic", Recompenses::CubeMagic}};
            // Kinds are compared as exact text, so "turbo" is refused. A value that is not a
            // string matches none of them and ends in the same error.
            bool found = false;
            for (auto& [n, e] : kinds)
                if (v.is_string() && v.get<std::string>() == n) job.RecompenseEnum = e, found = true;
            if (!found) return err = where + "expected Turbo, Magnet, Finder, Life, Coins or CubeMagic", false;
        } else {
            // An unknown key is an error, so a misspelt field cannot quietly leave a default
            // behind. The members compteur and rewarded are refused here as well.
            return err = "job '" + job.Nom + "': unknown field '" + k + "'", false;
        }
    }
    // Checked after the loop, since the key may come late or not at all. The name is also the
    // store key of the progress and the first part of ClaimedKey.
    if (job.Nom.empty()) return err = "field 'Nom': every job needs a name", false;
    return true;
}

}  // namespace

void RegisterProgressionComponents(sk::ComponentRegistry& registry) {
    registry.Register<GradeJoueur>("GradeJoueur")
        .Required("ClrDebutant", &GradeJoueur::ClrDebutant)
        .Required("ClrAmateur", &GradeJoueur::ClrAmateur)
        .Required("ClrConfirmer", &GradeJoueur::ClrConfirmer)
        .Required("ClrPro", &GradeJoueur::ClrPro)
        .Required("ClrMaitre", &GradeJoueur::ClrMaitre)
        .Required("ClrElite", &GradeJoueur::ClrElite);
    registry.Register<GestionneurJobs>("GestionneurJobs")
        .Custom("Jobs",
                [](GestionneurJobs& c, const sk::Json& j, sk::LoadContext&, std::string& err) {
                    if (!j.is_array()) return err = "expected a list of jobs", false;
                    // Read into a local list that replaces c.Jobs once each entry has passed, so
                    // one bad entry leaves the component's list as it was. A negative total in the
                    // second entry gives "item 1: job 'Jumps': field 'total': expected a whole
                    // number of 0 or more".
                    std::vector<ParametreJob> jobs(j.size());
                    for (size_t i = 0; i < j.size(); ++i)
                        if (!ReadJob(j[i], jobs[i], err)) return err = "item " + std::to_string(i) + ": " + err, false;
                    c.Jobs = std::move(jobs);
                    return true;
                })
        .Field("prefabJob", &GestionneurJobs::prefabJob)
        .Field("positionPrefabJobs", &GestionneurJobs::positionPrefabJobs)
        .Field("Conteneur", &GestionneurJobs::Conteneur)
        .Field("panelSee", &GestionneurJobs::panelSee)
        .Field("txtSee", &GestionneurJobs::txtSee)
        .Field("imgSee", &GestionneurJobs::imgSee)
        .Field("btnClaim", &GestionneurJobs::btnClaim)
        .Field("spTurbo", &GestionneurJobs::spTurbo)
        .Field("spMagnet", &GestionneurJobs::spMagnet)
        .Field("spFinder", &GestionneurJobs::spFinder)
        .Field("spCubeMagic", &GestionneurJobs::spCubeMagic)
        .Field("spCoins", &GestionneurJobs::spCoins)
        .Field("spLife", &GestionneurJobs::spLife)
        ;
    registry.Register<JobPrefab>("JobPrefab")
        .Field("img", &JobPrefab::img)
        .Field("jauge", &JobPrefab::jauge)
        .Field("txtDescription", &JobPrefab::txtDescription)
        .Field("txtQuantite", &JobPrefab::txtQuantite)
        .Field("btn", &JobPrefab::btn)
        ;
}

}  // namespace skarvel

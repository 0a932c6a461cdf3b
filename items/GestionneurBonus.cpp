/*
 * Dresses and stocks one floor: it colours the lake, places traps, baskets and animals from the
 * level's flags, and drops cubes and time pickups into the star fields on a timer. Awake looks up
 * the booster manager, camera and buttons, Start hands this object to the first two, and Lancement
 * fetches the level that basket placing depends on. For traps, baskets and animals the path
 * splits: single player instantiates and wires a copy here, while a race sends the template's name
 * to the network service and keeps no local object. Baskets and cubes placed locally receive a
 * pointer back to this manager.
 */
#include "items/GestionneurBonus.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/PanelAnimation.h"
#include "game/GestionGame.h"
#include "items/CubeMagic.h"
#include "items/Panier.h"
#include "player/ButtonEvent.h"
#include "player/GestionneurBooster.h"
#include "player/GestionneurOnePlayer.h"
#include "services/network/NetworkService.h"
#include "stage/GestionCamera.h"

#include "multiplayer/GestionneurMultiplayer.h"
#include "hazards/Animal.h"

namespace skarvel {

namespace {

constexpr const char* kWaterLook = "#3FA9F5";
constexpr const char* kLavaLook = "#FF6A2A";

// "#RRGGBB" or "#RRGGBBAA"; false leaves `out` as it was.
bool ParseLook(const std::string& text, sk::Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 255, so a six-digit colour comes out opaque.
    unsigned v[4] = {0, 0, 0, 255};
    // Pairs start at characters 1, 3, 5 and, for nine characters, 7. With seven characters the
    // loop ends at i = 3, because 3 * 2 + 1 is not below 7.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i)
        if (std::sscanf(text.c_str() + 1 + i * 2, "%2x", &v[i]) != 1) return false;
    // Written only once every pair has parsed, so a failure halfway cannot leave a mixed colour.
    // "#FF6A2A" gives 255, 106, 42 and so about 1.0, 0.42, 0.16, with alpha 1.0.
    out = sk::Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
    return true;
}

// Depth first, parent before children, returning the first match. A tagged object without a mesh
// renderer does not match, but its children are still searched.
sk::GameObject* FindOcean(sk::Transform& t) {
    if (t.gameObject().CompareTag("Ocean") && t.gameObject().GetComponent<sk::MeshRenderer>()) return &t.gameObject();
    for (sk::Transform* ch : t.children())
        if (auto* o = FindOcean(*ch)) return o;
    return nullptr;
}

// Climbs to the topmost ancestor so that the lake search covers the whole hierarchy this manager
// stands in, not just its own children.
sk::Transform& RootOf(sk::Transform& t) {
    sk::Transform* r = &t;
    while (r->parent()) r = r->parent();
    return *r;
}

// glm takes w first, so this is the identity rotation.
const glm::quat kNoRotation(1, 0, 0, 0);

}  // namespace

// InvokeRepeating finds its target by text, so the names registered here must stay identical to
// those passed in BalanceCube and BalanceTime.
GestionneurBonus::GestionneurBonus() {
    OfferCall("BalanceCubeMagique", &GestionneurBonus::BalanceCubeMagique);
    OfferCall("BalanceTimer", &GestionneurBonus::BalanceTimer);
    OfferCall("LancementPanier", &GestionneurBonus::LancementPanier);
}

// The wired game manager wins over the global instance; with neither, the game counts as single
// player.
bool GestionneurBonus::IsMultiplayer() const {
    const GestionGame* g = gestionneur ? gestionneur.get() : GestionGame::Instance();
    return g && g->Multijoueur;
}

bool GestionneurBonus::IsMasterClient() const {
    auto* net = world().Get<sk::net::NetworkService>();
    return net && net->IsMasterClient();
}

void GestionneurBonus::Awake() {
    gameObject().SetActive(true);
    GestionBoosters.Reset(world().FindObjectOfType<GestionneurBooster>(true));
    // The class name is fully qualified because the member of the same name hides it inside this
    // class.
    GestionCamera.Reset(world().FindObjectOfType<::skarvel::GestionCamera>(true));
    // Needs the camera lookup above: the buttons on the camera's own object are preferred over any
    // others in the world.
    if (GestionCamera) GestionBtn.Reset(GestionCamera->GetComponent<ButtonEvent>());
    if (!GestionBtn) GestionBtn.Reset(world().FindObjectOfType<ButtonEvent>(true));
    // Comes after the lookups because the lake's name and colours are read from the booster
    // manager.
    ApplyLakeLook();
}

void GestionneurBonus::ApplyLakeLook() {
    // The booster manager names the lake and its two looks; a stage that leaves them out gets its
    // own floor's lake in the usual water and lava colours.
    sk::GameObject* lake = nullptr;
    std::string water = kWaterLook, lava = kLavaLook;
    if (GestionBoosters) {
        if (!GestionBoosters->Lac.empty()) lake = world().Find(GestionBoosters->Lac);
        if (!GestionBoosters->lacOcean.empty()) water = GestionBoosters->lacOcean;
        if (!GestionBoosters->laceLave.empty()) lava = GestionBoosters->laceLave;
    }
    // Also reached when the booster manager names a lake that the world does not find.
    if (!lake) lake = FindOcean(RootOf(transform()));
    auto* renderer = lake ? lake->GetComponent<sk::MeshRenderer>() : nullptr;
    if (!renderer) return;
    // A colour text that does not parse leaves the material's present colour, yet the surface
    // below is still switched.
    ParseLook(LacLave ? lava : water, renderer->material.color);
    // A lake drawn as a surface ripples as water or flows as lava with it.
    if (!renderer->material.surface.empty()) renderer->material.surface = LacLave ? "lava" : "water";
}

void GestionneurBonus::Start() {
    if (GestionBoosters) GestionBoosters->Starting(this);
    if (!GestionCamera) GestionCamera.Reset(world().FindObjectOfType<::skarvel::GestionCamera>(true));
    if (GestionCamera) GestionCamera->SetParametre(this);
    if (IsMultiplayer())
        if (auto* net = world().Get<sk::net::NetworkService>())
            net->SetLocalPlayerProperties({{"PlayerLoadedLevel", true}});
}

void GestionneurBonus::Lancement() {
    // The level held by the camera's game manager takes precedence; this object's own game manager
    // is asked only if that gives none.
    if (GestionCamera && GestionCamera->gestionneur) level = GestionCamera->gestionneur->Actuel_Level;
    if (!level && gestionneur) level = gestionneur->Actuel_Level;
    // The lambda is generic so that the requires test depends on its parameter: if the multiplayer
    // manager's type has no Boosters member, the body is dropped instead of failing to compile. A
    // Boosters reference that is set replaces the one found in Awake.
    [&](auto* multi) {
        if constexpr (requires { multi->Boosters; })
            if (multi && multi->Boosters) GestionBoosters = multi->Boosters;
    }(GestionMulti.get());
    if (!level) return;
    // Without baskets in the level, only each point's marker is hidden; the point itself stays
    // active.
    if (!level->Panier)
        for (auto& point : SpawnPointPanier)
            if (point && !point->transform.children().empty())
                point->transform.children().front()->gameObject().SetActive(false);
    const bool race = IsMultiplayer();
    // In a race the other clients stop here, after the markers are hidden, so that traps and
    // animals are requested once and not once per player.
    if (race && !IsMasterClient()) return;
    // This level flag is what switches the traps on.
    if (level->SpawnLife) {
        auto* net = world().Get<sk::net::NetworkService>();
        // Stops at the shorter list, so surplus points or templates are ignored, and an empty
        // entry skips its pair without shifting the others.
        for (size_t i = 0; i < PositionSpawnPiege.size() && i < PrefabPieges.size(); ++i) {
            if (!PositionSpawnPiege[i] || !PrefabPieges[i]) continue;
            const glm::vec3 at = PositionSpawnPiege[i]->transform.position();
            if (race) {
                // There is no local object until the service builds the copies, so marking the
                // trap as raced (`Pieges.multi`) falls to whoever builds them.
                if (net) net->Spawn(PrefabPieges[i].name, at, kNoRotation);
                continue;
            }
            world().Instantiate(PrefabPieges[i], at, kNoRotation);
        }
    }
    if (level->Panier && !race) LancementPanier();
    if (level->Animal) {
        if (level->Lion) SpawnLion();
        if (level->Tigre) SpawnTigre();
        if (level->PetitJaguar) SpawnPetitJaguar();
        if (level->PetitJaguar1) SpawnPetitJaguar1();
        if (level->LionFemelle) SpawnLionFemelle();
    }
}

void GestionneurBonus::LancementPanier() {
    if (!level) return;
    const bool race = IsMultiplayer();
    auto* net = world().Get<sk::net::NetworkService>();
    int placed = 0;
    for (auto& point : SpawnPointPanier) {
        if (!point) continue;
        const glm::vec3 at = point->transform.position();
        if (race) {
            // Every point gets a room-owned basket in a race; the service builds the copies.
            if (net && net->IsMasterClient()) net->SpawnRoomObject(PanierGO.name, at, kNoRotation);
            continue;
        }
        // Points are filled in list order and null ones do not use up the quota. With five valid
        // points and nombrePanier at 3, the first three get baskets and the last two are switched
        // off.
        if (placed < level->nombrePanier) {
            sk::GameObject* basket = world().Instantiate(PanierGO, at, kNoRotation);
            ++placed;
            if (auto* p = basket ? basket->GetComponent<Panier>() : nullptr)
                p->InitialiseObject(level->Pomme, level->Banane, at, this);
        } else {
            point->SetActive(false);
        }
    }
}

// A null result does not mean failure in a race: the request may have been sent, but there is no
// local animal to return.
sk::GameObject* GestionneurBonus::PlaceAnimal(const sk::TemplateRef& prefab, const glm::vec3& point, sk::GameObject* spot) {
    if (!prefab) return nullptr;
    if (IsMultiplayer()) {
        if (auto* net = world().Get<sk::net::NetworkService>(); net && net->IsMasterClient())
            net->Spawn(prefab.name, point, kNoRotation);
        return nullptr;
    }
    sk::GameObject* animal = world().Instantiate(prefab, point, kNoRotation);
    if (animal)
        if (auto* a = animal->GetComponent<Animal>())
            [&](auto* beast) {
                // A spot object is followed while it exists; a bare point stays where it is.
                if constexpr (requires { beast->position = spot; beast->position = point; }) {
                    if (spot)
                        beast->position = spot;
                    else
                        beast->position = point;
                }
            }(a);
    return animal;
}

void GestionneurBonus::SpawnAnimals(const sk::TemplateRef& prefab, const std::vector<sk::Ref<sk::GameObject>>& spots) {
    for (auto& spot : spots)
        if (spot) PlaceAnimal(prefab, spot->transform.position(), spot.get());
}

void GestionneurBonus::SpawnLion() { SpawnAnimals(Lion, spotLion); }
void GestionneurBonus::SpawnTigre() { SpawnAnimals(Tigre, spotTigre); }
void GestionneurBonus::SpawnPetitJaguar() { SpawnAnimals(petitJaguar, spotPetitJaguar); }
void GestionneurBonus::SpawnPetitJaguar1() { SpawnAnimals(petitJaguar2, spotPetitJaguar1); }
void GestionneurBonus::SpawnLionFemelle() { SpawnAnimals(LionFemelle, spotLionFemelle); }

// Passing no spot object gives the animal the bare point as its position, so it has nothing to
// follow.
void GestionneurBonus::ReSpawnAnimal(const sk::TemplateRef& prefab, const glm::vec3& point) {
    PlaceAnimal(prefab, point, nullptr);
}

// --- magic cubes and time pickups

void GestionneurBonus::BalanceCube() {
    InvokeRepeating("BalanceCubeMagique", 0.0f, static_cast<float>(TimeToSpawn));
}

void GestionneurBonus::BalanceTime() {
    const float period = GestionBoosters ? static_cast<float>(GestionBoosters->TimeToSpawnTimer) : 0.0f;
    InvokeRepeating("BalanceTimer", 0.0f, period);
}

sk::GameObject* GestionneurBonus::DropInStarField(const sk::TemplateRef& prefab, int gate) {
    // A gate of 0 or less never places; any positive gate places on every call.
    if (gate <= 0) return nullptr;
    // This draw takes one value from the generator that also picks the field and offsets below, so
    // removing it would shift those results.
    const int r = random().Range(0, gate);
    if (r >= gate || champsStars.empty() || !prefab) return nullptr;
    const auto& field = champsStars[random().Range(0, static_cast<int>(champsStars.size()))];
    if (!field) return nullptr;
    const glm::vec3 c = field->transform.position();
    sk::GameObject* obj = world().Instantiate(prefab, c, kNoRotation);
    if (!obj) return nullptr;
    // The field's world scale is read as its box size, centred on its position. With x at 10 and
    // scale 6, u lies between -3 and 3 and the object lands between 7 and 13; the height stays
    // that of the centre.
    const glm::vec3 s = field->transform.lossyScale();
    const float u = random().Range(-s.x / 2.0f, s.x / 2.0f);
    const float w = random().Range(-s.z / 2.0f, s.z / 2.0f);
    obj->transform.SetPosition({c.x + u, c.y, c.z + w});
    return obj;
}

void GestionneurBonus::BalanceCubeMagique() {
    sk::GameObject* cube = DropInStarField(cubeMagic, PourcentageRandom);
    if (!cube) return;
    if (auto* c = cube->GetComponent<CubeMagic>()) c->Gestionneur.Reset(this);
    // Counts the cube in; the cube takes itself off again when it goes, so each one placed here
    // must be added exactly once.
    if (GestionBoosters) GestionBoosters->nombreCubeMagic += 1;
    // Sets the cube's lifetime as soon as it is placed, so one that nobody takes still leaves the
    // field.
    world().Destroy(cube, static_cast<float>(TimeDestroy));
}

void GestionneurBonus::BalanceTimer() {
    if (!GestionBoosters) return;
    sk::GameObject* bonus = DropInStarField(GestionBoosters->timerGO, GestionBoosters->PourcentageRandomTimer);
    if (bonus) world().Destroy(bonus, static_cast<float>(GestionBoosters->TimeDestroyTimer));
}

void GestionneurBonus::ShowBoosterButton(const sk::Ref<sk::GameObject>& button) {
    if (!button) return;
    button->SetActive(true);
    if (auto* panel = button->GetComponent<sk::PanelAnimation>()) panel->PlayInAll();
}

// Names must match exactly, and an unknown one grants nothing. A life has no button to show; the
// other three reveal theirs if the button set was found.
void GestionneurBonus::ConfirmeGetMagicCube(const std::string& go) {
    if (!GestionBoosters) return;
    if (go == "Magnet_P") {
        GestionBoosters->AddMagnet(1);
        if (GestionBtn) ShowBoosterButton(GestionBtn->BtnMagnet);
    } else if (go == "Life_P") {
        GestionBoosters->AddLife(1);
    } else if (go == "Finder_P") {
        GestionBoosters->AddFind(1);
        if (GestionBtn) ShowBoosterButton(GestionBtn->BtnFinder);
    } else if (go == "Turbo_P") {
        GestionBoosters->AddTurbo(1);
        if (GestionBtn) ShowBoosterButton(GestionBtn->BtnTurbo);
    }
}

// --- baskets

void GestionneurBonus::RemplacePanier(const glm::vec3& position, bool multi) {
    StartCoroutine(Remplace(position, multi));
}

// The position is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the wait.
sk::Sequence GestionneurBonus::Remplace(glm::vec3 position, bool multi) {
    co_await sk::WaitForSeconds{static_cast<float>(timeRespawnPanier)};
    if (multi) {
        // The master client asked: the new basket is its own, and its copies come from the service.
        if (auto* net = world().Get<sk::net::NetworkService>()) net->Spawn(PanierGO.name, position, kNoRotation);
        co_return;
    }
    sk::GameObject* basket = world().Instantiate(PanierGO, position, kNoRotation);
    // The level is read after the wait, so the fruit flags are those in force when the basket
    // returns.
    if (auto* p = basket ? basket->GetComponent<Panier>() : nullptr)
        if (level) p->InitialiseObject(level->Pomme, level->Banane, position, this);
}

}  // namespace skarvel

/*
 * Binds the names used in data files to the hazard component types and to the members that data
 * may set. Each key is spelled like its member, but it is a string of its own: renaming a member
 * leaves existing data valid as long as the string stays. Members without a key keep their initial
 * value until code sets them. Plain members bind directly, while collider volumes and an animal's
 * spot go through custom readers.
 */
#include "hazards/RegisterHazards.h"

#include "engine/data/ComponentRegistry.h"
#include "game/GestionGame.h"
#include "hazards/Ambulance.h"
#include "hazards/Animal.h"
#include "hazards/CarClaxon.h"
#include "hazards/CarCollisionAnimal.h"
#include "hazards/CarController.h"
#include "hazards/ColliderEnnemy.h"
#include "hazards/DestructibleParPierre.h"
#include "hazards/HazardFields.h"
#include "hazards/ItemDestructeur.h"
#include "hazards/Meteorites.h"
#include "hazards/Pieges.h"
#include "hazards/Pierre.h"
#include "hazards/PlanesSpawnner.h"
#include "hazards/PoileGeante.h"
#include "hazards/S_CarController.h"
#include "hazards/SpawnA.h"
#include "hazards/WheelVolume.h"
#include "hazards/_SpwanA.h"
#include "services/GestionSon.h"
#include "stage/GestionCamera.h"

namespace skarvel {

namespace {
template <class T>
std::function<bool(T&, const sk::Json&, sk::LoadContext&, std::string&)> Volume(sk::Ref<sk::Collider> T::*member) {
    // The member pointer is captured by value, so the reader stays usable after Volume returns.
    // With &Animal::colliderProche and the text ".#2", it fills that member with the third
    // collider of the object.
    return [member](T& c, const sk::Json& j, sk::LoadContext& ctx, std::string& err) {
        return ReadColliderRef(j, c.*member, ctx, err);
    };
}
}  // namespace

void RegisterHazardsComponents(sk::ComponentRegistry& registry) {
    registry.Register<Animal>("Animal")
        .Custom("colliderLoin", Volume(&Animal::colliderLoin))
        .Custom("colliderMillieur", Volume(&Animal::colliderMillieur))
        .Custom("colliderProche", Volume(&Animal::colliderProche))
        .Custom("colliderToucher", Volume(&Animal::colliderToucher))
        .Custom("position", [](Animal& a, const sk::Json& j, sk::LoadContext& ctx, std::string& err) {
            // position is an AnimalSpot, not a plain reference, so it needs its own reader. The
            // callback holds the animal by reference, so the component must stay at the same
            // address until the reference is resolved.
            return sk::DeferObjectRef(j, ctx, err, [&a](sk::GameObject* o, std::string&) {
                // This assignment also clears fixed, so the spot follows the object instead of a
                // stored point.
                a.position = o;
                return true;
            });
        })
        .Field("anim", &Animal::anim)
        .Field("ch", &Animal::ch)
        .Field("Gravite", &Animal::Gravite)
        .Field("vie", &Animal::vie)
        .Field("degat", &Animal::degat)
        .Field("lifeBar", &Animal::lifeBar)
        .Field("animLifeBar", &Animal::animLifeBar)
        .Field("sonReveil", &Animal::sonReveil)
        .Field("sonHit", &Animal::sonHit)
        .Field("effetToucher", &Animal::effetToucher)
        .Field("positionEffet", &Animal::positionEffet)
        .Field("effectDead", &Animal::effectDead)
        .Field("GoAlertJaune", &Animal::GoAlertJaune)
        .Field("GoAlertRouge", &Animal::GoAlertRouge);
    registry.Register<CarCollisionAnimal>("CarCollisionAnimal");
    registry.Register<_SpwanA>("_SpwanA")
        .Field("spwan1a", &_SpwanA::spwan1a)
        .Field("Cars1", &_SpwanA::Cars1)
        .Field("temps", &_SpwanA::temps)
        .Field("vitesse", &_SpwanA::vitesse)
        .Field("tempsSpawnAmbulance", &_SpwanA::tempsSpawnAmbulance);
    // Categories is compared as text and changes what temps means: with temps at 4, "un" ticks
    // every 4 s and "trois" every 3 s.
    registry.Register<SpawnA>("SpawnA")
        .Field("spwan1a", &SpawnA::spwan1a)
        .Field("Cars1", &SpawnA::Cars1)
        .Field("temps", &SpawnA::temps)
        .Field("Categories", &SpawnA::Categories)
        .Field("vitesse", &SpawnA::vitesse);
    registry.Register<PlanesSpawnner>("PlanesSpawnner")
        .Field("Spwanner", &PlanesSpawnner::Spwanner)
        .Field("SpwannerCars", &PlanesSpawnner::SpwannerCars);
    // dontdestroy has no key, so a car built from data starts with its spawn protection on.
    registry.Register<CarController>("CarController")
        .Field("Acceleration", &CarController::Acceleration)
        .Field("Ambulance", &CarController::Ambulance)
        .Field("CollisionEffect", &CarController::CollisionEffect);
    registry.Register<WheelVolume>("WheelVolume")
        .Field("radius", &WheelVolume::radius)
        .Field("inertia", &WheelVolume::inertia)
        .Field("rollingDrag", &WheelVolume::rollingDrag);
    // The keys differ by one underscore: BL_ names a wheel volume that takes the torque, BL the
    // mesh that turns.
    registry.Register<S_CarController>("S_CarController")
        .Field("BL_", &S_CarController::BL_)
        .Field("BR_", &S_CarController::BR_)
        .Field("FL_", &S_CarController::FL_)
        .Field("FR_", &S_CarController::FR_)
        .Field("FL", &S_CarController::FL)
        .Field("FR", &S_CarController::FR)
        .Field("BR", &S_CarController::BR)
        .Field("BL", &S_CarController::BL)
        .Field("Torque", &S_CarController::Torque)
        .Field("Acceleration", &S_CarController::Acceleration);
    // The siren is the one field here registered as required; the road sign may be left out.
    registry.Register<Ambulance>("Ambulance")
        .Field("signalisation", &Ambulance::signalisation)
        .Required("ad", &Ambulance::ad);
    // cibler and pierre have no keys because Pierre::Launch sets them when a stone is thrown at
    // the car.
    registry.Register<CarClaxon>("CarClaxon")
        .Field("claxon1", &CarClaxon::claxon1)
        .Field("claxon2", &CarClaxon::claxon2)
        .Field("As", &CarClaxon::As);
    // vit has no key: Launch copies vitesseCar or vitessePlayer into it, depending on the target's
    // tag. The stone goes once timerAvantDestruct is below 1, so a value of 6 gives about 5 s with
    // a target.
    registry.Register<Pierre>("Pierre")
        .Field("vitessePlayer", &Pierre::vitessePlayer)
        .Field("vitesseCar", &Pierre::vitesseCar)
        .Field("rb", &Pierre::rb)
        .Field("effectBleu", &Pierre::effectBleu)
        .Field("effectRouge", &Pierre::effectRouge)
        .Field("effectVert", &Pierre::effectVert)
        .Field("CarColisionImpact", &Pierre::CarColisionImpact)
        .Field("autoExploseEffect", &Pierre::autoExploseEffect)
        .Field("timerAvantDestruct", &Pierre::timerAvantDestruct);
    registry.Register<ColliderEnnemy>("ColliderEnnemy").Custom("player", Volume(&ColliderEnnemy::player));
    // Needs no keys: Start takes the animation player from the component's own object.
    registry.Register<ItemDestructeur>("ItemDestructeur");
    registry.Register<PoileGeante>("PoileGeante")
        .Field("Temps", &PoileGeante::Temps)
        .Field("TxtCompteur", &PoileGeante::TxtCompteur)
        .Field("anim", &PoileGeante::anim)
        .Field("pont", &PoileGeante::pont);
    // multi has no key, so a trap loaded from data starts with it false.
    registry.Register<Pieges>("Pieges")
        .Field("Spawnner", &Pieges::Spawnner)
        .Field("Elements", &Pieges::Elements)
        .Field("couteau", &Pieges::couteau);
    registry.Register<DestructibleParPierre>("DestructibleParPierre").Field("ObjetCibler", &DestructibleParPierre::ObjetCibler);
    registry.Register<Meteorites>("Meteorites");
}

}  // namespace skarvel

/*
 * Gives the component registry the pickup, effect and bonus classes of this folder, pairing a text
 * name with the class and, where a class has settings, further names with pointers to its members.
 * Register opens an entry and the Field or Enum calls chained after it add to that same entry. The
 * strings are plain text the compiler doesn't compare with the members, so a renamed member needs
 * its pointer changed here while its string can stay as it is. A member left out of a chain can't
 * be reached through the registry by name.
 */
#include "items/RegisterItems.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "items/CoinsManager.h"
#include "items/CubeMagic.h"
#include "items/EmantBooster.h"
#include "items/EmberField.h"
#include "items/Fruit.h"
#include "items/GestionneurBonus.h"
#include "items/MagnetEffect.h"
#include "items/Panier.h"
#include "items/Ppieces.h"
#include "items/StarsScript.h"

namespace skarvel {

void RegisterItemsComponents(sk::ComponentRegistry& registry) {
    // Listed without fields: Start looks up gestion, mesh, colid and the particle by itself, and
    // colliderPlayer is set by the magnet during play.
    registry.Register<Ppieces>("Ppieces");
    registry.Register<EmberField>("EmberField")
        .Field("embers", &EmberField::embers)
        .Field("rate", &EmberField::rate)
        .Field("reach", &EmberField::reach);
    // Just the two effect templates are offered. The race flag, piece_valable, gestion and the
    // view id are left out, so they can't be set through this entry.
    registry.Register<StarsScript>("StarsScript")
        .Field("AnimationStars", &StarsScript::AnimationStars)
        .Field("PopUPImage", &StarsScript::PopUPImage);
    registry.Register<Fruit>("Fruit")
        .Field("GetEffet", &Fruit::GetEffet)
        .Field("DestructionEffet", &Fruit::DestructionEffet)
        .Field("time", &Fruit::time);
    registry.Register<Panier>("Panier")
        .Field("Objects", &Panier::Objects)
        .Field("EffectDestruction", &Panier::EffectDestruction)
        .Field("positionEffect", &Panier::positionEffect)
        .Field("TotalToucher", &Panier::TotalToucher)
        .Field("Rouge", &Panier::Rouge)
        .Field("colorMateriel", &Panier::colorMateriel);
    registry.Register<CubeMagic>("CubeMagic").Field("AllPrefabs", &CubeMagic::AllPrefabs);
    registry.Register<MagnetEffect>("MagnetEffect")
        .Field("magnetForce", &MagnetEffect::magnetForce)
        .Field("colliderPlayer", &MagnetEffect::colliderPlayer)
        .Field("bulleMagnet", &MagnetEffect::bulleMagnet)
        .Field("GoMagnet", &MagnetEffect::GoMagnet);
    // easeType goes through Enum with the table from sk::EaseNames, so its value is matched to a
    // name; the other settings are plain fields.
    registry.Register<CoinsManager>("CoinsManager")
        .Field("animatedCoinPrefab", &CoinsManager::animatedCoinPrefab)
        .Field("target", &CoinsManager::target)
        .Field("maxCoins", &CoinsManager::maxCoins)
        .Field("minAnimDuration", &CoinsManager::minAnimDuration)
        .Field("maxAnimDuration", &CoinsManager::maxAnimDuration)
        .Enum("easeType", &CoinsManager::easeType, sk::EaseNames())
        .Field("spread", &CoinsManager::spread);
    registry.Register<EmantBooster>("EmantBooster");
    using B = GestionneurBonus;
    // B merely shortens the member pointers below. The registered name is the string, so it must
    // stay the full class name even if the alias changes.
    registry.Register<B>("GestionneurBonus")
        .Field("PrefabPieges", &B::PrefabPieges)
        .Field("PositionSpawnPiege", &B::PositionSpawnPiege)
        .Field("RepawnsPlayer", &B::RepawnsPlayer)
        .Field("SpawnPiecesPosition", &B::SpawnPiecesPosition)
        .Field("champsStars", &B::champsStars)
        .Field("cubeMagic", &B::cubeMagic)
        .Field("PourcentageRandom", &B::PourcentageRandom)
        .Field("TimeDestroy", &B::TimeDestroy)
        .Field("TimeToSpawn", &B::TimeToSpawn)
        .Field("PanierGO", &B::PanierGO)
        .Field("SpawnPointPanier", &B::SpawnPointPanier)
        .Field("timeRespawnPanier", &B::timeRespawnPanier)
        .Field("Lion", &B::Lion)
        .Field("Tigre", &B::Tigre)
        .Field("petitJaguar", &B::petitJaguar)
        .Field("petitJaguar2", &B::petitJaguar2)
        .Field("LionFemelle", &B::LionFemelle)
        .Field("spotLion", &B::spotLion)
        .Field("spotTigre", &B::spotTigre)
        .Field("spotPetitJaguar", &B::spotPetitJaguar)
        .Field("spotPetitJaguar1", &B::spotPetitJaguar1)
        .Field("spotLionFemelle", &B::spotLionFemelle)
        .Field("LacLave", &B::LacLave);
}

}  // namespace skarvel

/*
 * Counts the character's bumps and releases a fruit when the total is reached. InitialiseObject
 * must have filled `ObjectSpawnable` and `bonus` beforehand, since the break draws the fruit from
 * one and asks the other for a replacement. In single player BalancePrefab does all of this
 * locally; in a race it only hides the basket and calls SpawnViaServer on the master client.
 */
#include "items/Panier.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "game/GestionGame.h"
#include "items/GestionneurBonus.h"
#include "services/GestionSon.h"
#include "services/network/NetworkService.h"

namespace sk {
bool FieldCodec<skarvel::PanierObject>::Read(const Json& j, skarvel::PanierObject& v, LoadContext& ctx,
                                             std::string& err) {
    // The comma operator sets the message first, and the function then returns false.
    if (!j.is_object()) return err = "expected { \"name\": ..., \"prefab\": ... }", false;
    if (!j.contains("name") || !j["name"].is_string()) return err = "name: expected a string", false;
    v.name = j["name"].get<std::string>();
    if (!j.contains("prefab")) return err = "prefab: missing", false;
    if (!FieldCodec<TemplateRef>::Read(j["prefab"], v.prefab, ctx, err)) return err = "prefab: " + err, false;
    return true;
}
}  // namespace sk

namespace skarvel {

// The name must match the one BalancePrefab sends in its remote call.
Panier::Panier() { OfferCall("SpawnViaServer", &Panier::SpawnViaServer); }

void Panier::Start() {
    // Bumps are ignored until this is set.
    Disponible = true;
    if (!gestion) gestion.Reset(GestionGame::Instance(world()));
    if (!soundManager) soundManager.Reset(world().FindObjectOfType<GestionSon>(true));
}

bool Panier::IsMultiplayer() const {
    const GestionGame* g = gestion ? gestion.get() : GestionGame::Instance();
    return g && g->Multijoueur;
}

void Panier::InitialiseObject(bool Pomme, bool Banane, const glm::vec3& position, GestionneurBonus* _bonus) {
    bonus.Reset(_bonus);
    positionSpwanner = position;
    const sk::TemplateRef* apple = nullptr;
    const sk::TemplateRef* banana = nullptr;
    // If a name occurs twice the last entry wins. A fruit the level wants but the list lacks is
    // left out.
    for (const auto& o : Objects) {
        if (o.name == "PommeGO") apple = &o.prefab;
        if (o.name == "BananeGO") banana = &o.prefab;
    }
    if (Pomme && apple) ObjectSpawnable.push_back(*apple);
    if (Banane && banana) ObjectSpawnable.push_back(*banana);
}

void Panier::OnCollisionEnter(sk::Collision& collision) {
    if (!Disponible || !collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    if (Toucher < TotalToucher) {
        Toucher += 1;
        if (colorMateriel) {
            colorMateriel->material.color = Rouge;
            // The growth compounds: three bumps scale the part by about 2.33.
            colorMateriel->transform().localScale *= 1.325f;
        }
    }
    // With `TotalToucher` at 0 the first bump skips the count and breaks the basket straight away.
    if (Toucher == TotalToucher) {
        if (soundManager) soundManager->PlayDestructPanier();
        // Cleared first, so later contacts cannot break the basket again.
        Disponible = false;
        BalancePrefab();
    }
}

glm::vec3 Panier::EffectPosition() const {
    return positionEffect ? positionEffect->transform.position() : transform().position();
}

const sk::TemplateRef* Panier::PickFruit() {
    if (ObjectSpawnable.empty()) return nullptr;
    return &ObjectSpawnable[random().Range(0, static_cast<int>(ObjectSpawnable.size()))];
}

void Panier::BalancePrefab() {
    // Hidden and made passable at once, because the object itself lives on for another half second
    // in single player.
    if (auto* mesh = GetComponent<sk::MeshRenderer>()) mesh->SetEnabled(false);
    if (auto* col = GetComponent<sk::Collider>()) col->SetEnabled(false);
    if (colorMateriel) colorMateriel->gameObject().SetActive(false);
    if (IsMultiplayer()) {
        auto* net = world().Get<sk::net::NetworkService>();
        if (net && viewId) net->RemoteCall(viewId, "SpawnViaServer", sk::net::RpcTarget::MasterClient);
        return;
    }
    // A level with baskets but no fruit to release: the broken basket just stays hidden.
    const sk::TemplateRef* fruit = PickFruit();
    // This return also skips the replacement and the destruction.
    if (!fruit) return;
    world().Instantiate(*fruit, transform().position(), glm::quat(1, 0, 0, 0));
    if (EffectDestruction) world().Instantiate(EffectDestruction, EffectPosition(), glm::quat(1, 0, 0, 0));
    if (bonus) bonus->RemplacePanier(positionSpwanner, false);
    world().Destroy(&gameObject(), 0.5f);
}

void Panier::SpawnViaServer() {
    auto* net = world().Get<sk::net::NetworkService>();
    if (!net || !net->IsMasterClient()) return;
    if (EffectDestruction) world().Instantiate(EffectDestruction, EffectPosition(), glm::quat(1, 0, 0, 0));
    const sk::TemplateRef* fruit = PickFruit();
    if (fruit) net->Spawn(fruit->name, transform().position(), glm::quat(1, 0, 0, 0));
    // The manager does the waiting, so this basket can be removed right after asking.
    if (bonus) bonus->RemplacePanier(positionSpwanner, true);
    if (viewId) net->Destroy(viewId);
}

}  // namespace skarvel

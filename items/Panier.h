#pragma once
// A fruit basket. Each bump of the character turns it red and swells it; the last bump breaks it,
// releases one of the fruits the level asks for and has the bonus manager put a new basket at the
// same point later.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/data/FieldCodec.h"
#include "services/network/NetworkTypes.h"

namespace sk {
class MeshRenderer;
}

namespace skarvel {

class GestionGame;
class GestionneurBonus;
class GestionSon;

// A named fruit template in the basket's list ("PommeGO", "BananeGO").
struct PanierObject {
    std::string name;
    sk::TemplateRef prefab;
};

class Panier : public sk::Component {
public:
    Panier();

    std::vector<PanierObject> Objects;
    std::vector<sk::TemplateRef> ObjectSpawnable;   // what this basket may release
    sk::TemplateRef EffectDestruction;
    sk::Ref<sk::GameObject> positionEffect;
    int Toucher = 0;
    int TotalToucher = 0;
    bool Disponible = false;
    sk::Color Rouge = sk::Color::Red();
    sk::Ref<sk::MeshRenderer> colorMateriel;        // the part that reddens and swells
    glm::vec3 positionSpwanner{0.0f};
    sk::Ref<GestionSon> soundManager;
    sk::Ref<GestionneurBonus> bonus;
    sk::Ref<GestionGame> gestion;
    sk::net::ViewId viewId;                          // the basket's network object in a race

    void Start() override;
    void OnCollisionEnter(sk::Collision& collision) override;

    // Called by the bonus manager right after it places the basket.
    void InitialiseObject(bool Pomme, bool Banane, const glm::vec3& position, GestionneurBonus* _bonus);
    // Race, master client: releases the fruit for everyone and removes the basket.
    void SpawnViaServer();

private:
    void BalancePrefab();
    bool IsMultiplayer() const;
    glm::vec3 EffectPosition() const;
    const sk::TemplateRef* PickFruit();
};

}  // namespace skarvel

namespace sk {
template <>
struct FieldCodec<skarvel::PanierObject> {
    // JSON: { "name": "PommeGO", "prefab": "Pomme" }
    static bool Read(const Json& j, skarvel::PanierObject& v, LoadContext& ctx, std::string& err);
};
}  // namespace sk

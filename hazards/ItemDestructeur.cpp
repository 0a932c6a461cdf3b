#include "hazards/ItemDestructeur.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "hazards/Animal.h"

namespace skarvel {

namespace {
constexpr float kShieldFreeze = 3.0f;
}

void ItemDestructeur::Start() {
    if (!anim) anim.Reset(GetComponent<sk::AnimationPlayer>());
}

void ItemDestructeur::OnCollisionEnter(sk::Collision& collision) {
    if (collision.gameObject) Touch(*collision.gameObject);
}

// The shield bubble and an animal's zones are trigger volumes, so their contact arrives as a
// trigger event; it counts the same as a collision.
// An animal counts only through its touch volume, not its wider zones.
void ItemDestructeur::OnTriggerEnter(sk::Collider& other) {
    sk::GameObject& obj = other.gameObject();
    if (obj.CompareTag("Animal")) {
        auto* animal = obj.GetComponent<Animal>();
        if (!animal || animal->colliderToucher.get() != &other) return;
    }
    Touch(obj);
}

void ItemDestructeur::Touch(sk::GameObject& other) {
    if (other.CompareTag("Animal")) {
        if (auto* animal = other.GetComponent<Animal>()) animal->MiseAjourLife();
    } else if (other.CompareTag("Bouclier") && !animPaused) {
        if (anim) anim->SetEnabled(false);
        StartCoroutine(Freeze());
    }
}

sk::Sequence ItemDestructeur::Freeze() {
    animPaused = true;
    co_await sk::WaitForSeconds{kShieldFreeze};
    animPaused = false;
    if (anim) anim->SetEnabled(true);
}

}  // namespace skarvel

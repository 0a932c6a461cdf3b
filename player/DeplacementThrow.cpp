// The movement controller's stone throw: the targets collected by the targeting volume, the
// choice of one of them, the throw 0.2 s later, the throw button shown only with a target in
// range, and the marker arrow over a racer aimed at. A throw at a racer is a remote call so that
// every device spawns the same stone; it arrives here through the room service's callbacks.

#include <algorithm>
#include <cstddef>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/GestionGame.h"
#include "player/Deplacement.h"
#include "services/GestionSon.h"
#include "services/network/NetworkCallbacks.h"
#include "services/network/NetworkService.h"

#include "player/ButtonEvent.h"
#include "hazards/Pierre.h"

namespace skarvel {

namespace {
constexpr float kThrowDelay = 0.2f;
constexpr float kMarkerShown = 3.0f;
constexpr float kMarkerHeight = 7.0f;
constexpr const char* kRemoteThrow = "PierreGO";
}  // namespace

// Hears the room service's remote calls for as long as the character lives in a race.
struct Deplacement::RaceListener : sk::net::NetworkCallbacks {
    RaceListener(Deplacement& owner, sk::net::NetworkService& net) : owner(owner), net(net) {
        net.AddCallbacks(this);
    }
    ~RaceListener() override { net.RemoveCallbacks(this); }
    void OnRemoteCall(const sk::net::RemoteCallEvent& call) override { owner.ReceiveRemoteCall(call); }
    Deplacement& owner;
    sk::net::NetworkService& net;
};

// Here, where the listener is a complete type.
Deplacement::Deplacement() = default;
Deplacement::~Deplacement() = default;

void Deplacement::StartThrow() {
    // The target list starts empty with the component; targets that came in range before this
    // first frame stay on it.
    if (!BtnPierre)
        if (auto* events = world().FindObjectOfType<ButtonEvent>(true)) BtnPierre.Reset(events->BtnPierre.get());
    if (Multijoueur) ListenToRace();
}

void Deplacement::ListenToRace() {
    if (raceListener_) return;
    if (auto* net = world().Get<sk::net::NetworkService>()) raceListener_ = std::make_unique<RaceListener>(*this, *net);
}

void Deplacement::StopListening() { raceListener_.reset(); }

void Deplacement::OnDestroy() { StopListening(); }

void Deplacement::UpdateTargetingVolume() {
    if (colliderChampDeTire && colliderChampDeTire->enabled() != canEntry) colliderChampDeTire->SetEnabled(canEntry);
}

void Deplacement::LateUpdate() {
    if (Multijoueur && !IsLocal()) return;
    if (!BtnPierre) return;
    // A target destroyed in range (a stone hit it) leaves no trigger exit behind, so its entry
    // waits in the list for the next search; it does not keep the button up on its own.
    const bool shown = std::any_of(listeCible.begin(), listeCible.end(), [](const auto& t) { return bool(t); });
    if (BtnPierre->activeSelf() != shown) BtnPierre->SetActive(shown);
}

void Deplacement::LanceProjectile() { StartCoroutine(TargetSearch()); }

sk::Sequence Deplacement::TargetSearch() {
    if (listeCible.empty()) {
        cible.Reset(nullptr);
        co_await sk::NextFrame{};
    }
    // Targets that were destroyed since they entered: dropped by index, and the one that slides
    // into a freed place waits for the next search.
    for (std::size_t i = 0; i < listeCible.size(); ++i)
        if (!listeCible[i]) listeCible.erase(listeCible.begin() + static_cast<std::ptrdiff_t>(i));

    const glm::vec3 from = transform().position();
    float best = 0.0f;
    for (const auto& entry : listeCible) {
        sk::GameObject* target = entry.get();
        if (!target) continue;   // one the removal pass stepped over
        if (!cibleVerrouiller) {
            // A character's very first throw goes to the first target that came in range.
            cible = entry;
            cibleVerrouiller = true;
            break;
        }
        const float d = glm::distance(from, target->transform.position());
        if (d > best) {
            best = d;
            cible = entry;
        }
    }
    if (!cible) co_return;

    co_await sk::WaitForSeconds{kThrowDelay};
    if (sk::GameObject* target = cible.get()) ThrowAt(*target);
}

void Deplacement::ThrowAt(sk::GameObject& target) {
    const glm::vec3 at = SpawnPierrePosition ? SpawnPierrePosition->transform.position() : transform().position();
    if (!target.CompareTag("Player")) {
        PierreGO(at, Multijoueur, &target, 0);
        return;
    }
    // Another racer: every device spawns the stone on its copy of this character.
    auto* net = world().Get<sk::net::NetworkService>();
    Deplacement* racer = target.GetComponent<Deplacement>();
    if (!net || !viewId || !racer || !racer->viewId) return;
    net->RemoteCall(viewId, kRemoteThrow, sk::net::RpcTarget::All,
                    {at, Multijoueur, static_cast<int>(racer->viewId.value)});
}

bool Deplacement::ReceiveRemoteCall(const sk::net::RemoteCallEvent& call) {
    if (!viewId || call.viewId != viewId || call.method != kRemoteThrow || call.args.size() != 3) return false;
    auto* net = world().Get<sk::net::NetworkService>();
    // Only the player driving this character throws its stones.
    const sk::net::NetObject* self = net ? net->FindObject(viewId) : nullptr;
    if (!self || self->ownerActor == 0 || self->ownerActor != call.senderActor) return false;
    const auto* position = std::get_if<glm::vec3>(&call.args[0]);
    const auto* multi = std::get_if<bool>(&call.args[1]);
    const auto* id = std::get_if<int>(&call.args[2]);
    if (!position || !multi || !id) return false;
    PierreGO(*position, *multi, nullptr, *id);
    return true;
}

void Deplacement::PierreGO(const glm::vec3& position, bool multi, sk::GameObject* _cible, int id) {
    if (id > 0 && multi) {
        _cible = nullptr;
        for (Deplacement* d : world().FindObjectsOfType<Deplacement>())
            if (d->viewId.value == id) {
                _cible = &d->gameObject();
                break;
            }
    }
    sk::GameObject* stone = world().Instantiate(pierreGO, position);
    if (!stone) return;
    PlayLaunchCue();
    Pierre* pierre = stone->GetComponent<Pierre>();
    if (pierre) {
        if (_cible) pierre->cible.Reset(_cible);
        pierre->lanceur.Reset(&gameObject());
        pierre->multiplayer = multi;
        pierre->gestion = gestionGame_;
    }
    if (!_cible || !_cible->CompareTag("Player")) return;
    if (pierre) {
        if (playerBleu) pierre->bleu = true;
        if (playerRouge) pierre->rouge = true;
        if (playerVert) pierre->vert = true;
    }
    // One marker at a time: a second stone within the 3 s flies unmarked.
    if (isFlecheShow) return;
    const glm::vec3 over = _cible->transform.position();
    sk::GameObject* arrow = world().Instantiate(FlecheCible, over);
    if (!arrow) return;
    arrow->transform.Rotate(glm::vec3(0.0f, 0.0f, 1.0f), 90.0f, sk::Space::Self);
    arrow->transform.SetPosition(over + glm::vec3(0.0f, 1.0f, 0.0f) * kMarkerHeight);
    arrow->transform.SetParent(&_cible->transform, true);
    isFlecheShow = true;
    if (pierre) pierre->flecheCibleGO.Reset(arrow);
    StartCoroutine(MarkerEnd(sk::Ref<sk::GameObject>(arrow)));
}

sk::Sequence Deplacement::MarkerEnd(sk::Ref<sk::GameObject> arrow) {
    co_await sk::WaitForSeconds{kMarkerShown};
    if (arrow) world().Destroy(arrow.get());
    isFlecheShow = false;
}

void Deplacement::PlayLaunchCue() {
    if (auto* son = world().FindObjectOfType<GestionSon>(true)) son->PlayLancementPierre();
}

}  // namespace skarvel

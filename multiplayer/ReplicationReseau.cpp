#include "multiplayer/ReplicationReseau.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "game/GestionGame.h"
#include "hazards/Animal.h"
#include "hazards/Pieges.h"
#include "items/Fruit.h"
#include "items/GestionneurBonus.h"
#include "items/Panier.h"
#include "items/StarsScript.h"
#include "multiplayer/PersonnageMultiplayer.h"
#include "player/CameraPlayer.h"
#include "player/ColliderPlayer.h"
#include "player/Deplacement.h"
#include "player/PlayerControls.h"
#include "services/network/NetworkCallbacks.h"
#include "services/network/NetworkService.h"

namespace skarvel {

namespace {
// The pickups' and baskets' requests to the master client. The characters' own signals and the
// stone throw are heard by the character's components themselves.
constexpr std::array<std::string_view, 3> kRemoteCallable{"DestructionByMaster", "LanceDestrct", "SpawnViaServer"};

bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

bool Near(const glm::quat& a, const glm::quat& b, float tolerance) {
    // q and -q are the same turn.
    return std::abs(glm::dot(a, b)) >= 1.0f - tolerance * tolerance;
}
}  // namespace

struct ReplicationReseau::Listener : sk::net::NetworkCallbacks {
    Listener(ReplicationReseau& owner, sk::net::NetworkService& net) : owner(owner), net(net) { net.AddCallbacks(this); }
    ~Listener() override { net.RemoveCallbacks(this); }
    void OnObjectSpawned(const sk::net::NetObject& o) override { owner.Materialise(o); }
    void OnObjectDestroyed(const sk::net::NetObject& o) override { owner.Remove(o.viewId); }
    void OnOwnershipChanged(const sk::net::NetObject& o, int) override { owner.OwnerChanged(o.viewId); }
    void OnRemoteCall(const sk::net::RemoteCallEvent& call) override { owner.Dispatch(call); }
    // The room's own objects follow the master client: a new one drives them from now on.
    void OnMasterClientSwitched(const sk::net::NetPlayer&) override { owner.ControlAgain(); }
    // Out of the room, its objects exist nowhere any more.
    void OnLeftRoom() override { owner.RemoveAll(); }
    ReplicationReseau& owner;
    sk::net::NetworkService& net;
};

ReplicationReseau::ReplicationReseau() = default;
ReplicationReseau::~ReplicationReseau() = default;

sk::net::NetworkService* ReplicationReseau::Net() const { return world().Get<sk::net::NetworkService>(); }

bool ReplicationReseau::Accepts(const std::string& templateName) const {
    return std::find(TemplatesReseau.begin(), TemplatesReseau.end(), templateName) != TemplatesReseau.end();
}

bool ReplicationReseau::RemoteCallable(std::string_view method) {
    return std::find(kRemoteCallable.begin(), kRemoteCallable.end(), method) != kRemoteCallable.end();
}

sk::GameObject* ReplicationReseau::CopyOf(sk::net::ViewId id) const {
    auto it = copies_.find(id.value);
    return it == copies_.end() ? nullptr : it->second.object.get();
}

sk::net::ViewId ReplicationReseau::ViewOf(const sk::GameObject* go) const {
    if (!go) return {};
    for (const auto& [id, c] : copies_)
        if (c.object.get() == go) return sk::net::ViewId{id};
    return {};
}

size_t ReplicationReseau::CopyCount() const {
    size_t n = 0;
    for (const auto& [id, c] : copies_) n += c.object ? 1 : 0;
    return n;
}

void ReplicationReseau::Listen() {
    if (listener_) return;
    if (auto* net = Net()) listener_ = std::make_unique<Listener>(*this, *net);
}

// From the first moment of the scene: a spawn that arrives while the scene wakes is not lost.
void ReplicationReseau::Awake() { Listen(); }

void ReplicationReseau::Start() {
    Listen();
    Adopt();
}

void ReplicationReseau::OnDestroy() { listener_.reset(); }

void ReplicationReseau::Adopt() {
    auto* net = Net();
    if (!net || !net->InRoom()) return;
    for (const sk::net::NetObject& o : net->Objects()) Materialise(o);
}

void ReplicationReseau::Materialise(const sk::net::NetObject& object) {
    auto* net = Net();
    if (!net || !object.viewId || CopyOf(object.viewId)) return;
    if (!Accepts(object.templateName)) return;
    sk::GameObject* go = world().Instantiate(object.templateName, object.position, object.rotation);
    if (!go) return;
    Copy& copy = copies_[object.viewId.value];
    copy = Copy{};
    copy.object.Reset(go);
    copy.mobile = go->GetComponent<sk::CharacterController>() != nullptr;
    for (sk::Rigidbody* rb : go->GetComponentsInChildren<sk::Rigidbody>(true)) {
        copy.bodies.push_back({sk::Ref<sk::Rigidbody>(rb), rb->isKinematic});
        if (!rb->isKinematic && &rb->gameObject() == go) copy.mobile = true;
    }
    // Told before its first frame: the components decide in Start whether they are the local copy.
    TellViewId(*go, object.viewId, object);
    SetControl(copy, net->IsMine(object.viewId));
}

void ReplicationReseau::TellViewId(sk::GameObject& go, sk::net::ViewId id, const sk::net::NetObject& object) {
    if (auto* d = go.GetComponent<Deplacement>()) d->viewId = id;
    if (auto* p = go.GetComponent<PersonnageMultiplayer>()) p->viewId = id;
    if (auto* s = go.GetComponent<StarsScript>()) s->viewId = id;
    if (auto* f = go.GetComponent<Fruit>()) f->viewId = id;
    if (auto* t = go.GetComponent<Pieges>()) t->multi = true;
    // An animal comes back where the room first put it.
    if (auto* a = go.GetComponent<Animal>()) {
        a->position = object.position;
        a->position.rotation = object.rotation;
    }
    if (auto* b = go.GetComponent<Panier>()) {
        b->viewId = id;
        // What the bonus manager does for a basket it places itself: the fruit the level asks
        // for, the point a new basket comes back to, and the manager that brings it.
        const GestionGame* g = GestionGame::Instance();
        const ParametreLevels* level = g ? g->Actuel_Level.get() : nullptr;
        auto* bonus = world().FindObjectOfType<GestionneurBonus>(true);
        if (level && b->ObjectSpawnable.empty()) b->InitialiseObject(level->Pomme, level->Banane, object.position, bonus);
    }
}

void ReplicationReseau::SetControl(Copy& copy, bool mine) {
    copy.mine = mine;
    copy.streamed = false;
    sk::GameObject* go = copy.object.get();
    if (!go) return;
    // A copy driven from another device takes no input, no camera and no pickups here; its
    // movement controller stays on (it keeps the opening idle and the remote stone throw) and
    // leaves the per-frame work to the owner's copy by itself.
    if (auto* c = go->GetComponent<ColliderPlayer>()) c->localOwner = mine;
    if (auto* c = go->GetComponent<PlayerControls>()) c->SetEnabled(mine);
    if (auto* c = go->GetComponent<CameraPlayer>()) c->SetEnabled(mine);
    for (Body& b : copy.bodies)
        if (b.body) b.body->isKinematic = mine ? b.kinematic : true;
}

void ReplicationReseau::Remove(sk::net::ViewId id) {
    auto it = copies_.find(id.value);
    if (it == copies_.end()) return;
    if (sk::GameObject* go = it->second.object.get()) world().Destroy(go);
    copies_.erase(it);
}

void ReplicationReseau::RemoveAll() {
    for (auto& [id, c] : copies_)
        if (sk::GameObject* go = c.object.get()) world().Destroy(go);
    copies_.clear();
}

void ReplicationReseau::OwnerChanged(sk::net::ViewId id) {
    auto it = copies_.find(id.value);
    auto* net = Net();
    if (it == copies_.end() || !net) return;
    SetControl(it->second, net->IsMine(id));
}

void ReplicationReseau::ControlAgain() {
    auto* net = Net();
    if (!net) return;
    for (auto& [id, c] : copies_)
        if (const bool mine = net->IsMine(sk::net::ViewId{id}); mine != c.mine) SetControl(c, mine);
}

void ReplicationReseau::Dispatch(const sk::net::RemoteCallEvent& call) {
    if (!call.viewId || !RemoteCallable(call.method)) return;
    sk::GameObject* go = CopyOf(call.viewId);
    if (!go || go->destroying()) return;
    // The list is copied: a call may add or remove components.
    std::vector<sk::Ref<sk::Component>> targets;
    for (const auto& c : go->components()) targets.emplace_back(c.get());
    for (auto& c : targets) {
        if (!c) continue;
        if (const std::function<void()>* fn = c->FindCall(call.method)) (*fn)();
    }
}

// --- poses

void ReplicationReseau::Stream() {
    auto* net = Net();
    if (!net) return;
    for (auto& [id, c] : copies_) {
        sk::GameObject* go = c.object.get();
        if (!go || !c.mine || !c.mobile) continue;
        const glm::vec3 p = go->transform.position();
        const glm::quat r = go->transform.rotation();
        if (c.streamed && Near(p, c.sentPosition, seuilPose) && Near(r, c.sentRotation, seuilPose)) continue;
        if (!net->SetObjectPose(sk::net::ViewId{id}, p, r)) continue;
        c.streamed = true;
        c.sentPosition = p;
        c.sentRotation = r;
    }
}

void ReplicationReseau::Follow() {
    auto* net = Net();
    if (!net) return;
    for (auto& [id, c] : copies_) {
        sk::GameObject* go = c.object.get();
        if (!go || c.mine || !c.mobile) continue;
        glm::vec3 p;
        glm::quat r;
        if (!net->ObjectPose(sk::net::ViewId{id}, p, r)) continue;
        go->transform.SetPosition(p);
        go->transform.SetRotation(r);
    }
}

void ReplicationReseau::FixedUpdate() {
    // The room's pose before this step's contacts are worked out, and this device's after its moves.
    Follow();
    Stream();
}

// After the animators' root motion, so a copy is drawn where the room has it.
void ReplicationReseau::LateUpdate() { Follow(); }

}  // namespace skarvel

/*
 * Drives a camera that shows either the whole field or one chosen racer. The single piece of state
 * is cible_: null means the overview, and Place reads it each frame to pick the point to look at
 * and the offset to stand at. Step, reached from the keys, the pads or the panel's calls, rebuilds
 * the list of running racers through EnCourse and moves cible_ around it. Update checks that list
 * too, so that a racer who left it is let go before new input is handled.
 */
#include "multiplayer/CameraVueCourse.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "multiplayer/PersonnageMultiplayer.h"
#include "multiplayer/RaceStandings.h"
#include "services/network/NetworkService.h"

namespace skarvel {

namespace {
// The player a character copy belongs to; 0 when the room does not say.
int OwnerOf(const sk::World& world, const PersonnageMultiplayer& racer) {
    const auto* net = world.Get<sk::net::NetworkService>();
    const sk::net::NetObject* o = net ? net->FindObject(racer.View()) : nullptr;
    return o ? o->ownerActor : 0;
}
}  // namespace

CameraVueCourse::CameraVueCourse() {
    OfferCall("Suivant", &CameraVueCourse::Suivant);
    OfferCall("Precedent", &CameraVueCourse::Precedent);
}

// Averages the objects tagged Player by distance alone: one beyond horsCourse is skipped, but the
// standings are not consulted as they are in EnCourse. When none is left, centre is not written,
// so the caller must check the result.
bool CameraVueCourse::CentreCourse(glm::vec3& centre) const {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (sk::GameObject* go : world().FindGameObjectsWithTag("Player")) {
        const glm::vec3 p = go->transform.position();
        if (glm::length(p) > horsCourse) continue;
        sum += p;
        ++n;
    }
    if (n == 0) return false;
    centre = sum / static_cast<float>(n);
    return true;
}

std::vector<sk::GameObject*> CameraVueCourse::EnCourse() const {
    const RaceStandings* standings = RaceStandings::Of(world());
    std::vector<std::pair<int, sk::GameObject*>> running;
    for (sk::GameObject* go : world().FindGameObjectsWithTag("Player")) {
        auto* racer = go->GetComponent<PersonnageMultiplayer>();
        if (!racer || racer->IsLocal() || racer->playerOut || glm::length(go->transform.position()) > horsCourse) continue;
        const int owner = OwnerOf(world(), *racer);
        const RacerStanding* row = standings ? standings->Find(owner) : nullptr;
        // A racer with no row in the standings still counts as running; only a row marked finished
        // or out removes it.
        if (row && (row->finished || row->out)) continue;
        running.emplace_back(owner, go);
    }
    // Sorting by owner number keeps the ring in the same order from one press to the next. Copies
    // with no known owner share the number 0 and stay in the order they were found.
    std::stable_sort(running.begin(), running.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<sk::GameObject*> out;
    for (auto& [owner, go] : running) out.push_back(go);
    return out;
}

sk::GameObject* CameraVueCourse::Cible() const { return cible_.get(); }

void CameraVueCourse::Step(int by) {
    const std::vector<sk::GameObject*> racers = EnCourse();
    // Views in a ring: the overview (index 0), then each racer running.
    const int views = static_cast<int>(racers.size()) + 1;
    int at = 0;
    // A target that is no longer in the list leaves the index at 0, so the step then counts from
    // the overview.
    if (cible_)
        if (auto it = std::find(racers.begin(), racers.end(), cible_.get()); it != racers.end())
            at = static_cast<int>(it - racers.begin()) + 1;
    // A remainder keeps its sign in C++, so views is added before the second one. With 3 racers
    // views is 4, and a step back from 0 gives -1, then 3, which is the last racer.
    at = ((at + by) % views + views) % views;
    cible_.Reset(at == 0 ? nullptr : racers[static_cast<size_t>(at - 1)]);
    ShowName();
    Place(1.0f);
}

void CameraVueCourse::Suivant() { Step(1); }

void CameraVueCourse::Precedent() { Step(-1); }

std::string CameraVueCourse::NameOf(sk::GameObject& go) const {
    auto* racer = go.GetComponent<PersonnageMultiplayer>();
    const auto* net = world().Get<sk::net::NetworkService>();
    if (racer && net)
        if (const sk::net::NetPlayer* p = net->FindPlayer(OwnerOf(world(), *racer))) return p->nickname;
    return go.name;
}

void CameraVueCourse::ShowName() {
    if (!TxtSpectateur) return;
    if (!cible_) {
        TxtSpectateur->text = "Overview";
        TxtSpectateur->color = sk::Color::White();
        return;
    }
    TxtSpectateur->text = NameOf(*cible_);
    if (auto* racer = cible_->GetComponent<PersonnageMultiplayer>())
        TxtSpectateur->color = RaceStandings::ColorOf(world(), OwnerOf(world(), *racer));
}

// Moves the camera the given share of the way to its goal: 1 cuts straight there, as Step and
// OnEnable ask, and less makes it glide. The turn towards the subject is not blended, so the
// subject stays centred during the glide.
void CameraVueCourse::Place(float blend) {
    glm::vec3 centre;
    glm::vec3 offset = decalage;
    if (cible_) {
        centre = cible_->transform.position() + glm::vec3(0.0f, 1.0f, 0.0f);
        offset = suivi;
    } else if (!CentreCourse(centre)) {
        return;
    }
    const glm::vec3 at = transform().position();
    transform().SetPosition(at + (centre + offset - at) * std::clamp(blend, 0.0f, 1.0f));
    transform().LookAt(centre);
}

// Shown at once above the race, not swept in from where it was left.
void CameraVueCourse::OnEnable() {
    cible_.Reset(nullptr);
    if (PanelSpectateur) PanelSpectateur->SetActive(true);
    ShowName();
    Place(1.0f);
}

void CameraVueCourse::OnDisable() {
    if (PanelSpectateur) PanelSpectateur->SetActive(false);
}

void CameraVueCourse::Update() {
    // The racer watched stopped running: back to the overview.
    if (cible_) {
        const std::vector<sk::GameObject*> racers = EnCourse();
        if (std::find(racers.begin(), racers.end(), cible_.get()) == racers.end()) {
            cible_.Reset(nullptr);
            ShowName();
        }
    }
    const sk::Input& in = sk::Input::Of(world());
    bool next = in.GetKeyDown(sk::Key::Right), previous = in.GetKeyDown(sk::Key::Left);
    for (int pad = 0; pad < sk::kMaxGamepads; ++pad) {
        next = next || in.GetGamepadButtonDown(pad, sk::GamepadButton::RightShoulder);
        previous = previous || in.GetGamepadButtonDown(pad, sk::GamepadButton::LeftShoulder);
    }
    // One view per frame at most: when both directions are pressed together, next wins.
    if (next) Suivant();
    else if (previous) Precedent();
}

// Unscaled time keeps the glide going at its own pace when the game is slowed or paused. With
// lissage at 2, a frame of 0.02 s covers 0.04 of the remaining way.
void CameraVueCourse::LateUpdate() { Place(lissage * time().unscaledDeltaTime); }

}  // namespace skarvel

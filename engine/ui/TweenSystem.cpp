/*
 * Runs a world's tweens from one list. The factory methods capture a start value in a closure that
 * writes the property, Add stores it with a clock, and Animate advances the clocks and feeds eased
 * progress to the closures. A handle holds only an id, so each use searches the list and finds
 * nothing once the entry is done. Ending a tween just sets done; the sweep at the end of Animate
 * frees the entry, so it stays valid while its callbacks run.
 */
#include "engine/ui/TweenSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sk {

namespace {
// Key and kind together decide which tweens displace each other: a move and a scale of one
// transform run side by side, two scales do not.
enum Kind { kMove = 1, kMoveLocal, kScale, kAnchored, kAlpha, kColor, kFill, kValue };

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

// ---- the handle -------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (auto* e = system_ ? system_->Find(id_) : nullptr) e->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The delay is written as negative elapsed time, so 0.3 gives -0.3. It overwrites whatever has
    // already elapsed, so the call belongs right after creation. Negative delays count as 0.
    if (auto* e = system_ ? system_->Find(id_) : nullptr) e->clock.elapsed = -std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* e = system_ ? system_->Find(id_) : nullptr) e->clock.unscaled = unscaled;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* e = system_ ? system_->Find(id_) : nullptr) e->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    auto* e = system_ ? system_->Find(id_) : nullptr;
    if (!e) return;
    if (complete) system_->Finish(*e);
    // Only flagged, not erased: Kill may be called from inside this tween's own closure, which
    // must not be destroyed while it runs.
    e->done = true;
}

bool Tween::active() const { return system_ && system_->Find(id_) != nullptr; }

// ---- the system -------------------------------------------------------------------------------

TweenSystem& TweenSystem::Of(World& world) {
    if (auto* s = world.GetSystem<TweenSystem>()) return *s;
    return world.AddSystem<TweenSystem>(world);
}

// A tween whose owner is gone counts as ended here even before Animate has marked it.
TweenSystem::Entry* TweenSystem::Find(TweenId id) {
    for (auto& e : entries_)
        if (e->id == id && !e->done && e->owner) return e.get();
    return nullptr;
}

// A displaced tween is only marked, because Add may run in a callback while Animate or KillAll
// walks the list, and erasing would shift their indices. The factories read the start value before
// calling this, so a replacement continues from where the old tween had got to.
Tween TweenSystem::Add(GameObject& owner, const void* key, int kind, float seconds, std::function<void(float)> apply) {
    // A new tween of the same kind on the same thing takes over from the old one.
    for (auto& e : entries_)
        if (key && !e->done && e->key == key && e->kind == kind) e->done = true;
    auto e = std::make_unique<Entry>();
    e->id = next_++;
    e->owner.Reset(&owner);
    e->key = key;
    e->kind = kind;
    e->clock.unscaled = false;
    e->clock.Start(world_, seconds);
    e->apply = std::move(apply);
    const TweenId id = e->id;
    entries_.push_back(std::move(e));
    return Tween(this, id);
}

void TweenSystem::Finish(Entry& e) {
    if (e.done) return;
    // Set before the closures run, so a Kill from inside them finds nothing and onComplete cannot
    // run twice.
    e.done = true;
    if (!e.owner) return;
    // Applies a plain 1 instead of asking the curve, so the tween lands on its target whatever the
    // easing.
    e.apply(1.0f);
    if (e.onComplete) {
        const auto fn = std::move(e.onComplete);   // the callback may start new tweens
        fn();
    }
}

Tween TweenSystem::Move(Transform& t, const glm::vec3& target, float seconds) {
    GameObject& o = t.gameObject();
    const glm::vec3 from = t.position();
    // The closure keeps a Ref and tests it at each step; a captured Transform reference would
    // dangle once the object is destroyed.
    Ref<GameObject> ref(&o);
    return Add(o, &t, kMove, seconds, [ref, from, target](float k) {
        if (GameObject* g = ref.get()) g->transform.SetPosition(Lerp(from, target, k));
    });
}

Tween TweenSystem::MoveLocal(Transform& t, const glm::vec3& target, float seconds) {
    GameObject& o = t.gameObject();
    const glm::vec3 from = t.localPosition;
    Ref<GameObject> ref(&o);
    return Add(o, &t, kMoveLocal, seconds, [ref, from, target](float k) {
        if (GameObject* g = ref.get()) g->transform.localPosition = Lerp(from, target, k);
    });
}

Tween TweenSystem::Scale(Transform& t, const glm::vec3& target, float seconds) {
    GameObject& o = t.gameObject();
    const glm::vec3 from = t.localScale;
    Ref<GameObject> ref(&o);
    return Add(o, &t, kScale, seconds, [ref, from, target](float k) {
        if (GameObject* g = ref.get()) g->transform.localScale = Lerp(from, target, k);
    });
}

Tween TweenSystem::MoveAnchored(RectTransform& rt, const glm::vec2& target, float seconds) {
    const glm::vec2 from = rt.anchoredPosition;
    // Refers to the component, not just its object, since the component can go while the object
    // lives on. The step then writes nothing, but the tween still runs to its end and calls back.
    Ref<RectTransform> ref(&rt);
    return Add(rt.gameObject(), &rt, kAnchored, seconds, [ref, from, target](float k) {
        if (RectTransform* r = ref.get()) r->anchoredPosition = from + (target - from) * k;
    });
}

Tween TweenSystem::Fade(CanvasGroup& g, float alpha, float seconds) {
    const float from = g.alpha;
    Ref<CanvasGroup> ref(&g);
    return Add(g.gameObject(), &g, kAlpha, seconds, [ref, from, alpha](float k) {
        // An overshooting curve passes k beyond 1: fading from 0.2 to 1 with k at 1.1 gives 1.08,
        // which is held at 1.
        if (CanvasGroup* c = ref.get()) c->alpha = std::clamp(from + (alpha - from) * k, 0.0f, 1.0f);
    });
}

Tween TweenSystem::Fade(Graphic& g, float alpha, float seconds) {
    // A fade is a colour tween towards the present RGB with another alpha. It therefore displaces
    // a running Colorize on the same graphic and leaves its RGB where it had got to.
    Color target = g.color;
    target.a = alpha;
    return Colorize(g, target, seconds);
}

Tween TweenSystem::Colorize(Graphic& g, const Color& target, float seconds) {
    const Color from = g.color;
    Ref<Graphic> ref(&g);
    return Add(g.gameObject(), &g, kColor, seconds, [ref, from, target](float k) {
        if (Graphic* c = ref.get()) c->color = Lerp(from, target, k);
    });
}

Tween TweenSystem::Fill(Image& img, float amount, float seconds) {
    const float from = img.fillAmount;
    Ref<Image> ref(&img);
    return Add(img.gameObject(), &img, kFill, seconds, [ref, from, amount](float k) {
        if (Image* i = ref.get()) i->fillAmount = std::clamp(from + (amount - from) * k, 0.0f, 1.0f);
    });
}

Tween TweenSystem::Value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> set) {
    // Value tweens have no key: none replaces another.
    return Add(owner, nullptr, kValue, seconds, [from, to, set = std::move(set)](float t) { set(from + (to - from) * t); });
}

void TweenSystem::KillAll(const GameObject& owner, bool complete) {
    // The size is read anew on each pass because Finish may run a callback that appends tweens.
    // One added for the same owner is reached later in this loop and ended too.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.done || e.owner.get() != &owner) continue;
        if (complete) Finish(e);
        e.done = true;
    }
}

bool TweenSystem::IsTweening(const GameObject& owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&owner](const auto& e) { return !e->done && e->owner.get() == &owner; });
}

// Counts instead of returning the list's size, because ended entries stay in it until the next
// sweep.
size_t TweenSystem::activeCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->done && e->owner; }));
}

void TweenSystem::Animate(World& world, float) {
    const Time& time = world.time();
    // Tweens created by a callback below start in this list but do not advance this frame.
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Refers to the heap entry, not the vector slot, so it survives a reallocation when a
        // callback adds tweens.
        Entry& e = *entries_[i];
        if (e.done) continue;
        if (!e.owner) {
            e.done = true;
            continue;
        }
        // Nothing is written during the delay, so other code can still change the property; the
        // first step after it interpolates from the start value captured at creation.
        if (!e.clock.Advance(time) || e.clock.delaying()) continue;
        if (e.clock.finished()) {
            Finish(e);
            continue;
        }
        e.apply(Evaluate(e.ease, e.clock.progress()));
    }
    std::erase_if(entries_, [](const auto& e) { return e->done; });
}

}  // namespace sk


/*
 * Runs the game frame by frame and keeps its objects, components, sequences and scheduled calls.
 * Step sets the clock, drives fixed steps, Start, Update, sequences, calls and LateUpdate in that
 * order, then removes what was destroyed and lets scenes and systems finish the frame. Destroy
 * only queues; Sweep later runs the handlers, marks things dead and erases their records. Handlers
 * may create, destroy or re-parent things, so many loops walk by index or over a copy, and the
 * awake, enable and start flags are set before the handler they guard.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sk {

namespace {
// Slack for comparing due times with the summed clock, so rounding does not push an action to the
// next frame.
constexpr double kTimeEpsilon = 1e-6;

void ForSubtree(GameObject& obj, const auto& fn) {
    fn(obj);
    const std::vector<Transform*> kids = obj.transform.children();   // handlers may re-parent
    for (Transform* c : kids) ForSubtree(c->gameObject(), fn);
}
}  // namespace

World::World(uint64_t seed) : random_(seed), scenes_(*this) {}

World::~World() {
    // A clean quit: every object still gets OnDisable/OnDestroy while the systems exist.
    for (auto& o : objects_)
        if (!o->transform.parent() && !o->dead_) Destroy(o.get());
    // Runs the queued handlers while the systems still exist; the objects are then freed before
    // the systems.
    Sweep();
    sequences_.clear();
    calls_.clear();
    objects_.clear();
    closing_ = true;
    systemLookups_.clear();
    systems_.clear();
}

// ---- frame loop ------------------------------------------------------------------------------

void World::Step(float dt) {
    // While this is set, LoadScene defers to the end of the frame instead of replacing objects
    // under the loops below.
    inFrame_ = true;
    time_.frameCount++;
    time_.timeScale_ = time_.pendingTimeScale_;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    // The cap comes before the scale: a 0.5 s hitch at scale 2 gives 1/3 * 2 = 0.667 s of scaled
    // time, while unscaledTime gains the full 0.5.
    const float scaled = std::min(dt, time_.maximumDeltaTime) * time_.timeScale_;
    time_.deltaTime = scaled;
    time_.time += scaled;
    // The first frame has nothing to blend with and takes its own value. Later, a smoothed 0.02
    // and a frame of 0.07 give 0.016 + 0.014 = 0.03.
    time_.smoothDeltaTime = time_.frameCount == 1 ? scaled : 0.8f * time_.smoothDeltaTime + 0.2f * scaled;
    Sequence::SetCurrentFrame(time_.frameCount);

    for (auto& s : systems_) s->SampleInput(*this);

    FixedBlock();

    FlushStarts();
    // Components created from here on get their first Update (and LateUpdate) next frame.
    const size_t updating = components_.size();
    for (size_t i = 0; i < updating; ++i) {
        Component* c = components_[i];
        if (c && !c->Idle(Component::kIdleUpdate) && c->started_ && c->enabled_ && !c->dead_ && ObjectActive(*c)) c->Update();
    }

    // Covers what Update created or enabled, so its Start comes before this frame's sequences and
    // calls.
    FlushStarts();
    RunSequences();
    RunCalls();

    for (auto& s : systems_) s->Animate(*this, time_.deltaTime);

    for (size_t i = 0, n = std::min(updating, components_.size()); i < n; ++i) {
        Component* c = components_[i];
        if (c && !c->Idle(Component::kIdleLateUpdate) && c->started_ && c->enabled_ && !c->dead_ && ObjectActive(*c)) c->LateUpdate();
    }

    // Objects destroyed during the frame leave before scenes change and systems render.
    Sweep();
    scenes_.EndOfFrame();
    for (auto& s : systems_) s->EndFrame(*this);
    for (auto& s : systems_) s->Render(*this);
    inFrame_ = false;
}

World::ClockState World::CaptureClock() const {
    ClockState c;
    c.time = time_.time;
    c.unscaledTime = time_.unscaledTime;
    c.fixedTime = time_.fixedTime;
    c.accumulator = accumulator_;
    c.smoothDeltaTime = time_.smoothDeltaTime;
    // The pending scale, because the next Step copies it over the current one; a change made this
    // frame is kept.
    c.timeScale = time_.pendingTimeScale_;
    c.frameCount = time_.frameCount;
    return c;
}

// The delta times of a frame are not restored, as the next Step works them out from its own dt.
void World::RestoreClock(const ClockState& c) {
    time_.time = c.time;
    time_.unscaledTime = c.unscaledTime;
    time_.fixedTime = c.fixedTime;
    accumulator_ = c.accumulator;
    time_.smoothDeltaTime = c.smoothDeltaTime;
    time_.pendingTimeScale_ = c.timeScale;
    time_.frameCount = c.frameCount;
}

void World::RunFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) Step(dt);
}

void World::RunFor(double seconds, float dt) {
    // Rounds up to whole frames: 1.1 s at 0.25 is 4.4, so 5 frames. The small subtraction keeps a
    // quotient a hair over a whole number from costing an extra frame. dt must be above 0.
    const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-6));
    RunFrames(frames, dt);
}

// Cuts scaled time into equal physics steps and carries the remainder over: with a step of 0.02, a
// frame of 0.05 runs two steps and leaves 0.01.
void World::FixedBlock() {
    if (time_.timeScale_ <= 0.0f) return;
    accumulator_ += time_.deltaTime;
    const double fixed = time_.fixedDeltaTime;
    int guard = 0;
    // Runs at most 64 steps a frame; time still owed stays in the accumulator. The 1e-7 lets a
    // step run now when only rounding holds it back.
    while (accumulator_ + 1e-7 >= fixed && guard++ < 64) {
        accumulator_ -= fixed;
        time_.fixedTime += fixed;
        const float saved = time_.deltaTime;
        // FixedUpdate reads the step length as deltaTime; the frame's own value is put back
        // afterwards for Update.
        time_.deltaTime = time_.fixedDeltaTime;
        time_.inFixedStep = true;
        FlushStarts();
        for (size_t i = 0, n = components_.size(); i < n; ++i) {
            Component* c = components_[i];
            if (c && !c->Idle(Component::kIdleFixedUpdate) && c->started_ && c->enabled_ && !c->dead_ && ObjectActive(*c)) c->FixedUpdate();
        }
        for (auto& s : systems_) s->FixedStep(*this, time_.fixedDeltaTime);
        time_.inFixedStep = false;
        time_.deltaTime = saved;
    }
}

// Keeps at most one waiting entry per component. The queue holds weak references, so a component
// removed while waiting drops out.
void World::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
}

void World::FlushStarts() {
    // A Start may create components that queue in turn, and looping starts those in the same call.
    // The swap keeps the batch from growing while it is walked.
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(startQueue_);
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c || c->dead_) continue;
            // Cleared before the checks, so a component skipped for being disabled can be queued
            // again later.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;   // queued again when enabled
            c->started_ = true;
            c->Start();
        }
    }
}

// ---- objects and lifecycle ---------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    TouchLookups();
    GameObject* obj = objects_.back().get();
    // A new object joins the active scene, unless a parent is given, whose scene then wins. It is
    // not woken here.
    obj->scene_ = scenes_.activeHandle();
    if (parent) {
        obj->transform.SetParent(parent, false);
        obj->scene_ = parent->gameObject().scene_;
    }
    return obj;
}

void World::OnComponentAttached(Component& c, bool wake) {
    components_.push_back(&c);
    GameObject& obj = c.gameObject();
    // Components of a scene being built are only listed here; WakeObject calls their handlers
    // later.
    if (!wake || !obj.activeInHierarchy()) return;
    obj.awoken_ = true;
    c.awoken_ = true;
    c.Awake();
    // Checked again because Awake may have disabled or destroyed the component, or already had it
    // enabled. enableCalled_ pairs each OnDisable with an earlier OnEnable.
    if (c.enabled_ && !c.dead_ && obj.activeInHierarchy() && !c.enableCalled_) {
        c.enableCalled_ = true;
        c.OnEnable();
        QueueStart(c);
    }
}

// Runs again on each activation: awoken_ limits Awake to once, enableCalled_ gives one OnEnable
// per activation, and QueueStart ignores a component that has started.
void World::WakeObject(GameObject& obj) {
    obj.awoken_ = true;
    // Handlers may add components: walk by index.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        // If a handler deactivated the object, the remaining components wait for the next
        // activation.
        if (!obj.activeInHierarchy()) return;
        Component* c = obj.components_[i].get();
        if (c->dead_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->enableCalled_ && obj.activeInHierarchy()) {
            c->enableCalled_ = true;
            c->OnEnable();
        }
        if (c->enableCalled_) QueueStart(*c);
    }
}

// Parents wake before their children, and a child that is switched off itself keeps its whole
// branch asleep.
void World::WakeHierarchy(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    WakeObject(root);
    std::vector<Transform*> kids = root.transform.children();
    for (Transform* t : kids)
        if (t->gameObject().activeSelf_) WakeHierarchy(t->gameObject());
}

// These objects never woke, so they are marked dead directly, without OnDisable or OnDestroy.
void World::DiscardUnwoken(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots) {
        if (!r) continue;
        r->transform.SetParent(nullptr, false);
        ForSubtree(*r, [&](GameObject& o) { doomed.push_back(&o); });
    }
    // Also anything created during the failed build but not reachable from the roots.
    for (GameObject* o : doomed) {
        o->dead_ = true;
        for (auto& c : o->components_) c->dead_ = true;
    }
    RemoveObjectRecord(nullptr);
}

// Carries a change of active state down the subtree, passing over children that are switched off
// themselves, since nothing changes for them.
void World::OnActiveChanged(GameObject& obj, bool nowActive) {
    if (obj.dead_) return;
    if (!nowActive) {
        for (auto& c : obj.components_) {
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            // Deactivation ends the sequences for good. Scheduled calls stay and still fire, as
            // RunCalls does not look at activity.
            StopSequences(*c);
        }
    } else {
        WakeObject(obj);
    }
    for (auto& s : systems_) s->OnActiveChanged(obj, nowActive);
    std::vector<Transform*> kids = obj.transform.children();
    for (Transform* t : kids)
        if (t->gameObject().activeSelf_) OnActiveChanged(t->gameObject(), nowActive);
}

// Does nothing while the object is inactive; WakeObject reads enabled_ when it comes back. Unlike
// deactivation, disabling leaves the component's sequences running.
void World::OnEnabledChanged(Component& c, bool nowEnabled) {
    if (c.dead_ || !c.gameObject().activeInHierarchy()) return;
    if (nowEnabled && !c.enableCalled_) {
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        c.enableCalled_ = true;
        c.OnEnable();
        QueueStart(c);
    } else if (!nowEnabled && c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
}

GameObject* World::Instantiate(const TemplateRef& tpl, const glm::vec3& pos, const glm::quat& rot, Transform* parent) {
    return Instantiate(tpl.name, pos, rot, parent);
}

GameObject* World::Instantiate(const std::string& name, const glm::vec3& pos, const glm::quat& rot, Transform* parent) {
    if (!templates_ || name.empty()) return nullptr;
    return templates_->Instantiate(*this, name, pos, rot, parent);
}

void World::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->dead_ || obj->destroying_) return;
    if (delay > 0.0f) {
        // Due in scaled time, so a pause holds it back, and lookups still find the object until
        // Sweep acts on it.
        delayedDestroys_.emplace_back(obj, time_.time + delay);
        return;
    }
    // Marks the whole subtree at once: Find and the tag lookups skip it from now on, and a second
    // Destroy on part of it is ignored, though its handlers run only in Sweep.
    ForSubtree(*obj, [](GameObject& o) { o.destroying_ = true; });
    TouchLookups();
    destroyQueue_.emplace_back(obj);
}

void World::Destroy(Component* c) {
    if (c && !c->dead_) componentDestroys_.emplace_back(c);
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The mark goes on the root because scene clearing tests roots only. A child later moved under
    // another root follows that root's mark.
    Transform* root = obj->transform.root();
    root->gameObject().surviveLoads_ = true;
}

bool World::SurvivesLoads(const GameObject& obj) const {
    const Transform* t = &obj.transform;
    while (t->parent()) t = t->parent();
    return t->gameObject().surviveLoads_;
}

// Works in two passes. The first runs handlers before the second marks the subtree dead, so they
// can still reach one another; within one object the OnDisable calls come before the OnDestroy
// calls. The second also drops sequences and scheduled calls. Memory is freed later, by
// RemoveObjectRecord.
void World::DestroyNow(GameObject& root) {
    TouchLookups();
    ForSubtree(root, [&](GameObject& o) {
        if (o.dead_) return;
        o.destroying_ = true;
        TouchLookups();   // handlers below may look things up by tag
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component* c = o.components_[i].get();
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
        }
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component* c = o.components_[i].get();
            if (c->awoken_) c->OnDestroy();
        }
    });
    ForSubtree(root, [&](GameObject& o) {
        o.dead_ = true;
        for (auto& c : o.components_) {
            c->dead_ = true;
            StopSequences(*c);
            CancelCalls(*c, {});
        }
    });
    root.transform.SetParent(nullptr, false);
}

// Frees dead components and objects. The raw pointers in the typed lists and components_ go first,
// because testing dead_ through them needs the component to exist still.
void World::RemoveObjectRecord(GameObject*) {
    TouchLookups();
    if (!typed_.empty()) {
        // Where the removed components sat, so each type's scan mark moves back past them.
        std::vector<size_t> removedAt;
        for (size_t i = 0; i < components_.size(); ++i)
            if (components_[i]->dead_) removedAt.push_back(i);
        if (!removedAt.empty())
            for (auto& [type, list] : typed_) {
                // With scanned at 10 and removals at 2, 5 and 12, two lie before the mark, so it
                // becomes 8 and still points at the first component not yet tested.
                list.scanned -= static_cast<size_t>(std::lower_bound(removedAt.begin(), removedAt.end(), list.scanned) -
                                                    removedAt.begin());
                std::erase_if(list.entries, [](const TypedEntry& e) { return e.component->dead_; });
            }
    }
    std::erase_if(components_, [](Component* c) { return c->dead_; });
    // Components removed on their own (Destroy(Component*)) go first, then whole objects.
    for (auto& o : objects_)
        if (!o->dead_)
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->dead_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dead_; });
}

void World::Sweep() {
    // A handler may trigger a nested sweep; it returns here and the outer loops pick up the
    // objects it queued.
    if (sweeping_) return;
    sweeping_ = true;
    // Due objects join destroyQueue_ and go in this same sweep; entries whose target is already
    // gone are dropped.
    if (time_.timeScale_ > 0.0f && !delayedDestroys_.empty()) {
        std::vector<std::pair<Ref<GameObject>, double>> keep;
        for (auto& [ref, due] : delayedDestroys_) {
            if (!ref) continue;
            if (due <= time_.time + kTimeEpsilon)
                Destroy(ref.get());
            else
                keep.emplace_back(ref, due);
        }
        delayedDestroys_.swap(keep);
    }
    bool any = false;
    // Repeats because handlers may queue more. Components queued during the object pass below wait
    // for the next sweep.
    while (!componentDestroys_.empty()) {
        auto batch = std::move(componentDestroys_);
        componentDestroys_.clear();
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c || c->dead_) continue;
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            c->dead_ = true;
            StopSequences(*c);
            CancelCalls(*c, {});
            any = true;
        }
    }
    while (!destroyQueue_.empty()) {
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : batch)
            if (GameObject* o = r.get(); o && !o->dead_) {
                DestroyNow(*o);
                any = true;
            }
    }
    // Purged once after both passes, so removed components and objects stay in memory until the
    // handlers have run.
    if (any) RemoveObjectRecord(nullptr);
    sweeping_ = false;
}

// Tests roots only, as Destroy takes the subtree along; a child's own scene handle does not count.
// The sweep makes the removal immediate, unless one is already running.
void World::DestroySceneObjects(int handle) {
    for (auto& o : objects_)
        if (!o->transform.parent() && !o->dead_ && o->scene_ == handle && !o->surviveLoads_) Destroy(o.get());
    Sweep();
}

// Objects made before any scene was loaded carry handle 0 and go too, unless marked to survive.
void World::DestroyAllScenesExcept(int keep) {
    for (auto& o : objects_)
        if (!o->transform.parent() && !o->dead_ && o->scene_ != keep && !o->surviveLoads_) Destroy(o.get());
    Sweep();
}

// ---- lookups ---------------------------------------------------------------------------------

GameObject* World::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    // A plain name matches at any depth. In "Canvas/Hud/Score", Canvas must be a root and
    // Hud/Score is sought below it. Inactive matches are passed over and the search goes on.
    const std::string_view first = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->dead_ || o->destroying_ || o->name != first) continue;
        if (slash == std::string_view::npos) {
            if (o->activeInHierarchy()) return o.get();
            continue;
        }
        if (o->transform.parent()) continue;
        if (Transform* t = o->transform.Find(path.substr(slash + 1)); t && t->gameObject().activeInHierarchy())
            return &t->gameObject();
    }
    return nullptr;
}

const std::vector<GameObject*>& World::Tagged(std::string_view tag) const {
    // The bot and the hazards ask for the same few tags many times a frame while nothing changes.
    TagMemo* memo = nullptr;
    for (TagMemo& m : tagMemos_)
        if (m.tag == tag) memo = &m;
    if (!memo) memo = &tagMemos_.emplace_back(TagMemo{std::string(tag), 0, {}});
    // Refilled only when the epoch has moved on. Callers get a reference to this very list, so
    // they must not keep it across changes; FindGameObjectsWithTag hands out a copy.
    if (memo->epoch != lookupEpoch_) {
        memo->found.clear();
        for (auto& o : objects_)
            if (!o->dead_ && !o->destroying_ && o->tag == tag && o->activeInHierarchy()) memo->found.push_back(o.get());
        memo->epoch = lookupEpoch_;
    }
    return memo->found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    const std::vector<GameObject*>& found = Tagged(tag);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const { return Tagged(tag); }

// Tests each component once per type: with 100 scanned and 3 added since, only 3 are checked.
// match returns null for a component of another type. Entries are not filtered by activity or
// pending removal.
const std::vector<World::TypedEntry>& World::TypedComponents(std::type_index type, TypeMatch match) const {
    TypedList& list = typed_[type];
    list.match = match;
    for (; list.scanned < components_.size(); ++list.scanned) {
        Component* c = components_[list.scanned];
        if (void* t = list.match(c)) list.entries.push_back({c, t});
    }
    return list.entries;
}

// Includes inactive objects and those still waiting to be destroyed.
std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_)
        if (!o->dead_) out.push_back(o.get());
    return out;
}

// ---- sequences -------------------------------------------------------------------------------

SequenceId World::StartSequence(Component& owner, Sequence seq) {
    if (!seq.Valid() || owner.dead_ || !owner.gameObject().activeInHierarchy()) return 0;
    auto entry = std::make_unique<SeqEntry>();
    entry->id = nextSequence_++;
    entry->owner.Reset(&owner);
    entry->seq = std::move(seq);
    SeqEntry* e = entry.get();
    // Stored before Begin, so the body can be stopped by its owner during its first run. The entry
    // has its own allocation, so e stays valid when the body starts more sequences and the vector
    // grows.
    sequences_.push_back(std::move(entry));
    e->seq.Begin(time_.frameCount);
    if (e->seq.Done()) e->stopped = true;
    return e->id;
}

void World::StopSequence(Component& owner, SequenceId id) {
    // Only marked, since the sequence may be the one running and its coroutine frame must not be
    // freed under it.
    for (auto& e : sequences_)
        if (e->id == id && e->owner.get() == &owner) e->stopped = true;
}

void World::StopSequences(Component& owner) {
    for (auto& e : sequences_)
        if (e->owner.get() == &owner) e->stopped = true;
}

void World::RunSequences() {
    SequenceTick tick{time_.frameCount, time_.deltaTime, time_.unscaledDeltaTime};
    // The count is fixed first: a sequence started during this pass has already run to its first
    // wait and is checked from the next frame on.
    for (size_t i = 0, n = sequences_.size(); i < n; ++i) {
        SeqEntry* e = sequences_[i].get();
        if (e->stopped) continue;
        if (!e->owner) {
            e->stopped = true;
            continue;
        }
        if (e->seq.Advance(tick)) e->stopped = true;
    }
    CompactSequences();
}

void World::CompactSequences() {
    std::erase_if(sequences_, [](const std::unique_ptr<SeqEntry>& e) { return e->stopped; });
}

// ---- scheduled calls -------------------------------------------------------------------------

void World::ScheduleCall(Component& owner, std::string_view method, float first, float period) {
    if (!owner.FindCall(method)) {
        std::fprintf(stderr, "skarvel: %s has no call named '%.*s'\n", owner.name().c_str(),
                     static_cast<int>(method.size()), method.data());
        assert(!"Invoke of a method name the component does not offer");
        return;
    }
    // Due in scaled time. A negative delay counts as 0, and a period of 0 or less means a single
    // call.
    calls_.push_back(CallEntry{Ref<Component>(&owner), std::string(method), time_.time + std::max(0.0f, first),
                               std::max(0.0f, period)});
}

void World::CancelCalls(Component& owner, std::string_view method) {
    // Only marked, as RunCalls may be walking the list. An empty method matches every call of this
    // owner.
    for (auto& c : calls_)
        if (c.owner.get() == &owner && (method.empty() || c.method == method)) c.cancelled = true;
}

bool World::HasCalls(const Component& owner, std::string_view method) const {
    for (auto& c : calls_)
        if (!c.cancelled && c.owner.get() == &owner && (method.empty() || c.method == method)) return true;
    return false;
}

void World::RunCalls() {
    if (time_.timeScale_ <= 0.0f) return;
    // Calls scheduled from within a call lie past n and wait for the next frame. Entries are
    // reached by index because the vector may grow.
    for (size_t i = 0, n = calls_.size(); i < n; ++i) {
        if (calls_[i].cancelled) continue;
        Component* owner = calls_[i].owner.get();
        if (!owner) {
            calls_[i].cancelled = true;
            continue;
        }
        if (calls_[i].due > time_.time + kTimeEpsilon) continue;
        const float period = calls_[i].period;
        // Settled before the call, so a method that cancels its own repetition is obeyed. Adding
        // to due avoids drift: due at 1.0 with period 0.5 and run at 1.02, the next is due at 1.5.
        // A call that has fallen behind catches up by one run a frame.
        if (period > 0.0f)
            calls_[i].due += period;
        else
            calls_[i].cancelled = true;
        if (const auto* fn = owner->FindCall(calls_[i].method)) (*fn)();
    }
    std::erase_if(calls_, [](const CallEntry& c) { return c.cancelled; });
}

}  // namespace sk

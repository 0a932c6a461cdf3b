#pragma once
// The world: every scene object, the frame loop, time, sequences, scheduled calls, scenes and the
// engine systems. One frame runs in this order:
//   input sampled -> fixed block (FixedUpdate, physics step, trigger then collision events) 0..n
//   times -> Start of new components, Update -> Start of components created in Update, timed
//   sequences, scheduled calls -> animators and root motion -> LateUpdate -> destruction sweep,
//   deferred scene loads -> drawing.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace sk {

// Builds objects from templates (the data layer provides the JSON one).
class TemplateFactory {
public:
    virtual ~TemplateFactory() = default;
    // A new instance, woken, or null when the template cannot be built (the error is reported).
    virtual GameObject* Instantiate(World& world, const std::string& name, const glm::vec3& pos,
                                    const glm::quat& rot, Transform* parent) = 0;
    // Whether a template of that name exists and loads.
    virtual bool Exists(const std::string& name) = 0;
    // Why the template does not load ("" when it does, or when the factory cannot say).
    virtual std::string LoadError(const std::string&) { return ""; }
};

constexpr float kDefaultFrameTime = 1.0f / 60.0f;

class World {
public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    SceneManager& scenes() { return scenes_; }

    // Runs one frame of `unscaledDt` wall seconds.
    void Step(float unscaledDt = kDefaultFrameTime);
    // Runs n frames of a fixed frame time (the headless driver).
    void RunFrames(int n, float dt = kDefaultFrameTime);
    // Runs whole frames until `seconds` of wall time have passed.
    void RunFor(double seconds, float dt = kDefaultFrameTime);
    bool inFrame() const { return inFrame_; }

    // The clock between two frames, including the part of a physics step not yet run: taken and
    // put back so a recorded run starts again at exactly the same time.
    struct ClockState {
        double time = 0.0, unscaledTime = 0.0, fixedTime = 0.0, accumulator = 0.0;
        float smoothDeltaTime = 0.0f, timeScale = 1.0f;
        uint64_t frameCount = 0;
    };
    ClockState CaptureClock() const;
    void RestoreClock(const ClockState& clock);

    // Creates an object in the active scene, under `parent` when given. With wake, its components
    // get Awake/OnEnable as they are added; otherwise call WakeHierarchy once it is built.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Runs Awake/OnEnable on a freshly built hierarchy (scene and template loads).
    void WakeHierarchy(GameObject& root);
    // Removes objects that were built but never woken, without any handler (a failed load).
    void DiscardUnwoken(const std::vector<GameObject*>& roots);

    // An instance of a template at a position and rotation, optionally under a parent; null when
    // the template cannot be built.
    GameObject* Instantiate(const TemplateRef& tpl, const glm::vec3& pos = glm::vec3(0.0f),
                            const glm::quat& rot = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);
    GameObject* Instantiate(const std::string& templateName, const glm::vec3& pos = glm::vec3(0.0f),
                            const glm::quat& rot = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);
    void SetTemplateFactory(std::shared_ptr<TemplateFactory> f) { templates_ = std::move(f); }
    TemplateFactory* templateFactory() const { return templates_.get(); }

    // Destroys an object and its children at the end of this frame, or `delay` scaled seconds later.
    void Destroy(GameObject* obj, float delay = 0.0f);
    // Removes one component at the end of this frame.
    void Destroy(Component* c);
    // Keeps a root object (and its children) across single scene loads.
    void DontDestroyOnLoad(GameObject* obj);
    bool SurvivesLoads(const GameObject& obj) const;

    // Lookups. Find takes a name or a path "a/b/c" from a root; only active objects are found.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const TypedEntry& e : TypedComponents(typeid(T), &MatchType<T>))
            if (!e.component->gameObject().destroying_ && (includeInactive || e.component->gameObject().activeInHierarchy()))
                return static_cast<T*>(e.typed);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const TypedEntry& e : TypedComponents(typeid(T), &MatchType<T>))
            if (!e.component->gameObject().destroying_ && (includeInactive || e.component->gameObject().activeInHierarchy()))
                out.push_back(static_cast<T*>(e.typed));
        return out;
    }
    // Every object in creation order (including inactive ones).
    std::vector<GameObject*> AllObjects() const;
    size_t objectCount() const { return objects_.size(); }

    // Engine systems, run in the order added.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems_.push_back(std::move(s));
        systemLookups_.clear();
        return ref;
    }
    // The first system that is a T, or null.
    template <class T>
    T* GetSystem() const {
        // Asked for many times a frame: the answers are kept until a system is added.
        if (void* known = nullptr; Remembered(systemLookups_, typeid(T), known)) return static_cast<T*>(known);
        T* found = nullptr;
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                found = t;
                break;
            }
        if (!closing_) systemLookups_.push_back({&typeid(T), found});
        return found;
    }

    // Shared services that are not systems (the settings store, the asset folder, ...), by type.
    template <class T>
    void Provide(T* service) {
        services_[std::type_index(typeid(T))] = service;
        serviceLookups_.clear();
    }
    template <class T>
    T* Get() const {
        if (void* known = nullptr; Remembered(serviceLookups_, typeid(T), known)) return static_cast<T*>(known);
        auto it = services_.find(std::type_index(typeid(T)));
        void* found = it == services_.end() ? nullptr : it->second;
        serviceLookups_.push_back({&typeid(T), found});
        return static_cast<T*>(found);
    }

    // Called by components (see Component.h).
    SequenceId StartSequence(Component& owner, Sequence seq);
    void StopSequence(Component& owner, SequenceId id);
    void StopSequences(Component& owner);
    void ScheduleCall(Component& owner, std::string_view method, float first, float period);
    void CancelCalls(Component& owner, std::string_view method);   // empty: all of them
    bool HasCalls(const Component& owner, std::string_view method) const;
    size_t runningSequences() const { return sequences_.size(); }

    // Destroys at once (with OnDisable/OnDestroy) every root object of a scene, or of every scene
    // but `keep` and the surviving objects (used by scene loads at the end of a frame).
    void DestroySceneObjects(int handle);
    void DestroyAllScenesExcept(int keep);

    // Internal hooks used by GameObject and Component.
    void OnComponentAttached(Component& c, bool wake);
    void OnActiveChanged(GameObject& obj, bool nowActive);
    void OnEnabledChanged(Component& c, bool nowEnabled);
    // Moves on whenever an active flag or a parent changes anywhere (cached activeInHierarchy).
    uint64_t hierarchyEpoch() const { return hierarchyEpoch_; }
    void TouchHierarchy() {
        ++hierarchyEpoch_;
        ++lookupEpoch_;
    }
    // Moves on whenever what a lookup by tag could find changes: an object made, destroyed,
    // (de)activated, re-parented or re-tagged.
    void TouchLookups() { ++lookupEpoch_; }

private:
    // A component of some looked-up type, with the pointer the cast to that type gave.
    struct TypedEntry {
        Component* component;
        void* typed;
    };
    using TypeMatch = void* (*)(Component*);
    template <class T>
    static void* MatchType(Component* c) {
        return dynamic_cast<T*>(c);
    }
    // Every component of one type, in creation order. The list is caught up with components
    // attached since the last lookup of that type, and pruned when the sweep removes some, so a
    // lookup by type costs the matches rather than a cast of every component in the world.
    struct TypedList {
        TypeMatch match = nullptr;
        size_t scanned = 0;   // components_[0, scanned) have been tested
        std::vector<TypedEntry> entries;
    };
    const std::vector<TypedEntry>& TypedComponents(std::type_index type, TypeMatch match) const;

    // The answer of a lookup by tag, good while the lookup epoch stays where it was.
    struct TagMemo {
        std::string tag;
        uint64_t epoch = 0;
        std::vector<GameObject*> found;
    };
    const std::vector<GameObject*>& Tagged(std::string_view tag) const;

    struct SeqEntry {
        SequenceId id;
        Ref<Component> owner;
        Sequence seq;
        bool stopped = false;
    };
    struct CallEntry {
        Ref<Component> owner;
        std::string method;
        double due;
        float period;
        bool cancelled = false;
    };

    // Whether the component's object is active in the hierarchy, read through the component.
    bool ObjectActive(Component& c) {
        if (c.objectActiveEpoch_ != hierarchyEpoch_) {
            c.objectActive_ = c.gameObject().activeInHierarchy();
            c.objectActiveEpoch_ = hierarchyEpoch_;
        }
        return c.objectActive_;
    }
    void FlushStarts();
    void FixedBlock();
    void RunSequences();
    void RunCalls();
    void Sweep();
    void DestroyNow(GameObject& obj);
    void RemoveObjectRecord(GameObject* obj);
    void WakeObject(GameObject& obj);
    void QueueStart(Component& c);
    void CompactSequences();

    Time time_;
    Random random_;
    SceneManager scenes_;
    std::shared_ptr<TemplateFactory> templates_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    mutable std::unordered_map<std::type_index, TypedList> typed_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<std::unique_ptr<SeqEntry>> sequences_;
    std::vector<CallEntry> calls_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<std::pair<Ref<GameObject>, double>> delayedDestroys_;
    std::vector<Ref<Component>> componentDestroys_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unordered_map<std::type_index, void*> services_;
    // Answers of GetSystem and Get by the address of the asked type's info (null answers too).
    // A type that shows two addresses only gets two entries with the same answer.
    using Lookups = std::vector<std::pair<const std::type_info*, void*>>;
    static bool Remembered(const Lookups& lookups, const std::type_info& type, void*& answer) {
        for (const auto& [t, a] : lookups)
            if (t == &type) {
                answer = a;
                return true;
            }
        return false;
    }
    mutable Lookups systemLookups_;
    mutable Lookups serviceLookups_;
    bool closing_ = false;   // the systems are going: nothing is remembered any more
    uint64_t hierarchyEpoch_ = 1;
    uint64_t lookupEpoch_ = 1;
    mutable std::vector<TagMemo> tagMemos_;
    double accumulator_ = 0.0;
    SequenceId nextSequence_ = 1;
    bool inFrame_ = false;
    bool componentsDirty_ = false;
    bool sweeping_ = false;
};

}  // namespace sk

#pragma once
// A component that writes every handler it receives into a shared log, for tests of the frame
// order and lifecycle.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace sktest {

using Log = std::vector<std::string>;

class Probe : public sk::Component {
public:
    Log* log = nullptr;
    std::string tagName;   // prefix of each log line
    std::function<void(Probe&)> onUpdate, onFixedUpdate, onStart, onAwake;

    Probe() { OfferCall("Ping", &Probe::Ping); }

    void Awake() override { Write("Awake"); if (onAwake) onAwake(*this); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); if (onStart) onStart(*this); }
    void FixedUpdate() override { Write("FixedUpdate"); if (onFixedUpdate) onFixedUpdate(*this); }
    void Update() override { Write("Update"); if (onUpdate) onUpdate(*this); }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }
    void Ping() { Write("Ping"); ++pings; }

    int pings = 0;

    void Write(const std::string& what) {
        if (log) log->push_back(tagName + "." + what);
    }
};

// Builds a probe on a new object.
inline Probe* MakeProbe(sk::World& w, const std::string& name, Log* log, sk::Transform* parent = nullptr) {
    sk::GameObject* o = w.CreateObject(name, parent);
    auto p = std::make_unique<Probe>();
    p->log = log;
    p->tagName = name;
    Probe* raw = p.get();
    o->Attach(std::move(p), true);
    return raw;
}

}  // namespace sktest

/*
 * Turns scene names into live objects in a World and keeps the list of loaded scenes. A load made
 * outside a frame goes through Perform at once; one made inside a frame, or an asynchronous one,
 * waits in pending_ until EndOfFrame carries it forward by stage. Perform builds the new scene
 * before it removes the old ones, so a failed build leaves the loaded scenes as they were. A
 * failed parse or build ends in Failed, which stores the error and tells loadFailed.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/World.h"

namespace sk {

SceneManager::SceneManager(World& world) : world_(world) {}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (world_.inFrame()) {
        // Check the file now so the caller hears of a missing scene; build it at the frame's end.
        if (!loader_) {
            lastError_ = "no scene loader";
            return false;
        }
        std::string error;
        auto parsed = loader_->Parse(name, error);
        if (!parsed) {
            Failed(name, error);
            return false;
        }
        // Stage 2 means already parsed, so the next EndOfFrame to start goes straight to Perform.
        pending_.push_back(Pending{name, mode, nullptr, std::move(parsed), 2});
        return true;
    }
    std::string error;
    const bool ok = Perform(name, mode, nullptr, error);
    if (!ok) Failed(name, error);
    return ok;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back(Pending{name, mode, op, nullptr, 0});
    return op;
}

bool SceneManager::UnloadScene(const std::string& name) {
    // Additive loads can leave several scenes with one name; the first match is the one unloaded.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneInfo& s) { return s.name == name; });
    if (it == scenes_.end()) return false;
    const int handle = it->handle;
    scenes_.erase(it);
    // Falls back to the first scene still loaded, or to 0, after which the next additive load
    // becomes active.
    if (active_ == handle) active_ = scenes_.empty() ? 0 : scenes_.front().handle;
    world_.DestroySceneObjects(handle);
    return true;
}

SceneInfo SceneManager::GetActiveScene() const {
    for (auto& s : scenes_)
        if (s.handle == active_) return s;
    return {};
}

bool SceneManager::SetActiveScene(int handle) {
    for (auto& s : scenes_)
        if (s.handle == handle) {
            active_ = handle;
            return true;
        }
    return false;
}

SceneInfo SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s.name == name) return s;
    return {};
}

bool SceneManager::Perform(const std::string& name, LoadSceneMode mode, std::shared_ptr<const void> parsed,
                           std::string& error) {
    if (!loader_) {
        error = "no scene loader";
        return false;
    }
    // Deferred loads bring their parsed data; a direct LoadScene reads the file here.
    if (!parsed) parsed = loader_->Parse(name, error);
    if (!parsed) return false;

    const int handle = nextHandle_++;
    const int previous = active_;
    active_ = handle;   // objects built now belong to the new scene
    std::vector<GameObject*> roots;
    if (!loader_->Build(world_, parsed, handle, roots, error)) {
        world_.DiscardUnwoken(roots);
        active_ = previous;
        return false;
    }
    if (mode == LoadSceneMode::Single) {
        world_.DestroyAllScenesExcept(handle);
        scenes_.clear();
    } else {
        // The earlier scene becomes active again, so parentless objects created while the new
        // scene wakes join the earlier one.
        active_ = previous != 0 ? previous : handle;
    }
    scenes_.push_back(SceneInfo{handle, name});
    auto waking = sceneWaking;
    for (auto& cb : waking)
        if (cb) cb(name);
    for (GameObject* r : roots)
        if (r && r->Alive()) world_.WakeHierarchy(*r);
    const SceneInfo info{handle, name};
    auto callbacks = sceneLoaded;   // a callback may add callbacks
    for (auto& cb : callbacks)
        if (cb) cb(info, mode);
    return true;
}

void SceneManager::Failed(const std::string& name, const std::string& error) {
    lastError_ = error;
    auto callbacks = loadFailed;   // a callback may load another scene
    for (auto& cb : callbacks)
        if (cb) cb(name, error);
}

void SceneManager::Finish(Pending& p, bool ok, const std::string& error) {
    if (p.op) {
        p.op->done_ = true;
        p.op->failed_ = !ok;
        p.op->error_ = error;
        // On failure the progress stays where it got to: 0.45 after a failed parse, 0.9 after a
        // failed build.
        p.op->progress_ = ok ? 1.0f : p.op->progress_;
        if (p.op->completed) p.op->completed(*p.op);
    }
    if (!ok) Failed(p.name, error);
}

void SceneManager::EndOfFrame() {
    // Loads asked for while this runs wait for the next frame.
    const size_t n = pending_.size();
    std::vector<bool> finished(n, false);
    for (size_t i = 0; i < n; ++i) {
        // A copy, because callbacks run from Perform or Finish may add to pending_ and move its
        // elements; lasting changes are written back through the index.
        Pending p = pending_[i];
        std::string error;
        // An asynchronous load takes three passes: 0.45, then parsed at 0.9, then built.
        if (p.stage == 0) {
            if (p.op) p.op->progress_ = 0.45f;
            pending_[i].stage = 1;
        } else if (p.stage == 1) {
            p.parsed = loader_ ? loader_->Parse(p.name, error) : nullptr;
            if (!loader_) error = "no scene loader";
            if (!p.parsed) {
                Finish(p, false, error);
                finished[i] = true;
            } else {
                if (p.op) p.op->progress_ = 0.9f;
                pending_[i].parsed = p.parsed;
                pending_[i].stage = 2;
            }
        } else {
            const bool ok = Perform(p.name, p.mode, p.parsed, error);
            Finish(p, ok, error);
            finished[i] = true;
        }
    }
    // Compacted only after the loop, since the indices used above must stay put.
    std::vector<Pending> rest;
    for (size_t i = 0; i < pending_.size(); ++i)
        if (i >= n || !finished[i]) rest.push_back(std::move(pending_[i]));
    pending_.swap(rest);
}

}  // namespace sk

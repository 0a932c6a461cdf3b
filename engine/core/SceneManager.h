#pragma once
// Named scenes: single and additive loads, synchronous or asynchronous with a progress value.
// The files themselves are read by a SceneLoader (the data layer provides the JSON one).

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sk {

class World;
class GameObject;

enum class LoadSceneMode { Single, Additive };

struct SceneInfo {
    int handle = 0;
    std::string name;
    bool IsValid() const { return handle != 0; }
};

// Reads and builds scenes. Build creates the objects without waking them; on failure it must
// leave nothing behind (the scene manager discards whatever it returned).
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    // Reads and checks a scene file; returns null and fills `error` when it cannot.
    virtual std::shared_ptr<const void> Parse(const std::string& name, std::string& error) = 0;
    // Creates the scene's objects under scene `handle`; returns false and fills `error` on failure.
    virtual bool Build(World& world, const std::shared_ptr<const void>& parsed, int handle,
                       std::vector<GameObject*>& roots, std::string& error) = 0;
};

// The state of an asynchronous load, shared with whoever asked for it.
class AsyncOperation {
public:
    // 0 until the file is read, 0.9 once read (0.45 halfway), 1 when done.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    // Called once when the load completes (or fails).
    std::function<void(AsyncOperation&)> completed;

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
};

class SceneManager {
public:
    explicit SceneManager(World& world);

    void SetLoader(std::shared_ptr<SceneLoader> loader) { loader_ = std::move(loader); }

    // Loads a scene. Outside a frame it happens at once; inside a frame it happens at the end of
    // that frame. Returns false (and keeps the world as it was) when the scene cannot be loaded;
    // a deferred load reports its failure through lastError().
    bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Starts loading over several frames: progress 0 -> 0.45 -> 0.9, then done on a later frame.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys every object of a loaded scene (at the end of the frame) and forgets the scene.
    bool UnloadScene(const std::string& name);

    SceneInfo GetActiveScene() const;
    bool SetActiveScene(int handle);
    SceneInfo GetSceneByName(const std::string& name) const;
    bool IsLoaded(const std::string& name) const { return GetSceneByName(name).IsValid(); }
    const std::vector<SceneInfo>& loadedScenes() const { return scenes_; }
    const std::string& lastError() const { return lastError_; }
    // Whether a load is waiting for the end of a frame (the window runs those frames unpaced).
    bool loading() const { return !pending_.empty(); }

    // Called when a loaded scene is built and what it replaces is gone, just before its objects
    // wake (a recorded run puts its random generator back here).
    std::vector<std::function<void(const std::string& name)>> sceneWaking;
    // Called after each successful load with the new scene.
    std::vector<std::function<void(const SceneInfo&, LoadSceneMode)>> sceneLoaded;
    // Called after each failed load, whoever asked for it and however: the scene's name and the
    // error (naming the file, object and field).
    std::vector<std::function<void(const std::string& scene, const std::string& error)>> loadFailed;

    // The frame loop's end-of-frame point: runs deferred loads and advances asynchronous ones.
    void EndOfFrame();
    // The scene that runtime-created objects join.
    int activeHandle() const { return active_; }

private:
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;   // null for a deferred synchronous load
        std::shared_ptr<const void> parsed;
        int stage = 0;
    };
    bool Perform(const std::string& name, LoadSceneMode mode, std::shared_ptr<const void> parsed,
                 std::string& error);
    void Finish(Pending& p, bool ok, const std::string& error);
    void Failed(const std::string& name, const std::string& error);

    World& world_;
    std::shared_ptr<SceneLoader> loader_;
    std::vector<SceneInfo> scenes_;
    std::vector<Pending> pending_;
    int active_ = 0;
    int nextHandle_ = 1;
    std::string lastError_;
};

}  // namespace sk

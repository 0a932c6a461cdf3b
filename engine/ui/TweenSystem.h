#pragma once
// Value tweening: moves a position, a scale, a UI rect, an alpha, a fill or any float from where
// it is now to a target over a duration along an easing curve, then calls back. Tweens advance
// once a frame after the timed sequences (the animation step), counting from the end of the frame
// that created them, so a 0.5 s tween at 60 frames per second ends on the 30th frame after.
// A tween ends silently when the object it moves is destroyed; a second tween of the same kind on
// the same thing replaces the first (its callback is not run).

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/WorldSystem.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Easing.h"
#include "engine/ui/Playhead.h"
#include "engine/ui/Tween.h"

namespace sk {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

class TweenSystem : public WorldSystem {
public:
    explicit TweenSystem(World& world) : world_(world) {}

    // The tween system of a world, added on first use.
    static TweenSystem& Of(World& world);

    // World position of a transform.
    Tween Move(Transform& t, const glm::vec3& target, float seconds);
    // Local position of a transform.
    Tween MoveLocal(Transform& t, const glm::vec3& target, float seconds);
    Tween Scale(Transform& t, const glm::vec3& target, float seconds);
    // A UI rect's anchored position (canvas units).
    Tween MoveAnchored(RectTransform& rt, const glm::vec2& target, float seconds);
    Tween Fade(CanvasGroup& g, float alpha, float seconds);
    Tween Fade(Graphic& g, float alpha, float seconds);
    Tween Colorize(Graphic& g, const Color& target, float seconds);
    Tween Fill(Image& img, float amount, float seconds);
    // Any float: `set` receives the value from `from` to `to`; the tween lives as long as `owner`.
    Tween Value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> set);

    // Stops every tween on an object; with `complete`, each jumps to its end and calls back.
    void KillAll(const GameObject& owner, bool complete = false);
    bool IsTweening(const GameObject& owner) const;
    size_t activeCount() const;

    void Animate(World&, float) override;

private:
    friend class Tween;
    struct Entry {
        TweenId id = 0;
        Ref<GameObject> owner;
        const void* key = nullptr;     // what it drives (one tween per key and kind)
        int kind = 0;
        Playhead clock;
        Ease ease = Ease::OutQuad;
        std::function<void(float)> apply;   // eased progress 0..1 (may overshoot)
        std::function<void()> onComplete;
        bool done = false;
    };
    Tween Add(GameObject& owner, const void* key, int kind, float seconds, std::function<void(float)> apply);
    Entry* Find(TweenId id);
    void Finish(Entry& e);

    World& world_;
    std::vector<std::unique_ptr<Entry>> entries_;
    TweenId next_ = 1;
};

}  // namespace sk

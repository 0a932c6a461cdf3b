#pragma once
// Builds this device's copies of the room's network objects and keeps them in step with the room,
// for as long as the race scene lives:
// - every spawn (this device's own, another player's, the room's, and the objects that were
//   already there when the scene loaded) becomes an instance of the named template at the spawned
//   pose, told its view id; a despawn removes it;
// - a remote call on an object reaches the copy's components that answer it by name, except the
//   ones that hear the room themselves (the character's rules and its movement controller);
// - the copies this device controls stream their pose every physics step; the others are placed
//   every step and every frame at the pose the room shows for them (interpolated), with input,
//   cameras and pickups off and their physics bodies kinematic. Only what moves in play (a
//   character capsule or a free physics body) is kept in step: a star or a basket stays where it
//   was spawned, with its own spinning and bobbing on every device.
// Only templates on `TemplatesReseau` are built: a peer cannot make this device build anything else.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "services/network/NetworkTypes.h"

namespace sk {
class Rigidbody;
namespace net {
class NetworkService;
}
}  // namespace sk

namespace skarvel {

class ReplicationReseau : public sk::Component {
public:
    ReplicationReseau();
    ~ReplicationReseau() override;

    // The templates that may be spawned over the network (the characters, the room's pickups,
    // baskets, fruit, traps and animals).
    std::vector<std::string> TemplatesReseau;
    // A controlled copy that moved less than this (units) since its last streamed pose is not
    // streamed again.
    float seuilPose = 0.0005f;

    // This device's copy of a network object, or null.
    sk::GameObject* CopyOf(sk::net::ViewId id) const;
    // The view id behind a copy (0 when the object is not one).
    sk::net::ViewId ViewOf(const sk::GameObject* go) const;
    size_t CopyCount() const;
    bool Accepts(const std::string& templateName) const;
    // The methods another device may run on a copy by remote call.
    static bool RemoteCallable(std::string_view method);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Listener;
    friend struct Listener;
    struct Body {
        sk::Ref<sk::Rigidbody> body;
        bool kinematic = false;   // as the template has it
    };
    struct Copy {
        sk::Ref<sk::GameObject> object;
        std::vector<Body> bodies;
        bool mine = false;
        bool mobile = false;      // moves in play: a character capsule or a free body
        bool streamed = false;
        glm::vec3 sentPosition{0.0f};
        glm::quat sentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    sk::net::NetworkService* Net() const;
    void Listen();
    void Adopt();
    void Materialise(const sk::net::NetObject& object);
    void Remove(sk::net::ViewId id);
    void RemoveAll();
    void OwnerChanged(sk::net::ViewId id);
    void ControlAgain();
    void Dispatch(const sk::net::RemoteCallEvent& call);
    void TellViewId(sk::GameObject& go, sk::net::ViewId id, const sk::net::NetObject& object);
    void SetControl(Copy& copy, bool mine);
    void Follow();
    void Stream();

    std::map<int32_t, Copy> copies_;
    std::unique_ptr<Listener> listener_;
};

}  // namespace skarvel

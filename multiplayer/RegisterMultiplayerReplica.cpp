#include "multiplayer/RegisterMultiplayerReplica.h"

#include "engine/data/ComponentRegistry.h"
#include "multiplayer/CameraVueCourse.h"
#include "multiplayer/ReplicationReseau.h"

namespace skarvel {

void RegisterReplicaComponents(sk::ComponentRegistry& registry) {
    registry.Register<ReplicationReseau>("ReplicationReseau")
        .Field("TemplatesReseau", &ReplicationReseau::TemplatesReseau)
        .Field("seuilPose", &ReplicationReseau::seuilPose);
    registry.Register<CameraVueCourse>("CameraVueCourse")
        .Field("decalage", &CameraVueCourse::decalage)
        .Field("lissage", &CameraVueCourse::lissage)
        .Field("horsCourse", &CameraVueCourse::horsCourse);
}

}  // namespace skarvel

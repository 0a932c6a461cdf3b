/*
 * Registers the builder of network copies, the copies' animation and the race's overview camera,
 * so that scene data can tune them by name.
 */
#include "multiplayer/RegisterMultiplayerReplica.h"

#include "engine/anim/Animator.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "multiplayer/AnimationCopieReseau.h"
#include "multiplayer/CameraVueCourse.h"
#include "multiplayer/ReplicationReseau.h"

namespace skarvel {

void RegisterReplicaComponents(sk::ComponentRegistry& registry) {
    // A spawn whose template is not in TemplatesReseau gets no copy, so an empty list builds none.
    // seuilPose is measured from the last pose sent: at 0.01, a move of 0.008 on an axis waits,
    // and a second one makes 0.016 and is sent.
    registry.Register<ReplicationReseau>("ReplicationReseau")
        .Field("TemplatesReseau", &ReplicationReseau::TemplatesReseau)
        .Field("seuilPose", &ReplicationReseau::seuilPose);
    registry.Register<AnimationCopieReseau>("AnimationCopieReseau")
        .Field("vitesseCourse", &AnimationCopieReseau::vitesseCourse)
        .Field("vitesseSaut", &AnimationCopieReseau::vitesseSaut)
        .Field("lissage", &AnimationCopieReseau::lissage)
        .Field("AnimPerso", &AnimationCopieReseau::AnimPerso);
    // lissage is also a field of AnimationCopieReseau; the two are set separately.
    registry.Register<CameraVueCourse>("CameraVueCourse")
        .Field("decalage", &CameraVueCourse::decalage)
        .Field("suivi", &CameraVueCourse::suivi)
        .Field("PanelSpectateur", &CameraVueCourse::PanelSpectateur)
        .Field("TxtSpectateur", &CameraVueCourse::TxtSpectateur)
        .Field("lissage", &CameraVueCourse::lissage)
        .Field("horsCourse", &CameraVueCourse::horsCourse);
}

}  // namespace skarvel

/*
 * Binds the joystick's public settings to the names used in scene data. The strings are the
 * spelling scene files must use, so renaming one cuts off existing data, while a C++ member can be
 * renamed freely if its pointer here follows.
 */
#include "engine/input/RegisterInput.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/input/OnScreenJoystick.h"

namespace sk {

void RegisterInputComponents(ComponentRegistry& registry) {
    registry.Register<OnScreenJoystick>("OnScreenJoystick")
        .Field("areaMin", &OnScreenJoystick::areaMin)
        .Field("areaMax", &OnScreenJoystick::areaMax)
        .Field("handleRange", &OnScreenJoystick::handleRange)
        .Field("deadZone", &OnScreenJoystick::deadZone)
        .Enum("axisOptions", &OnScreenJoystick::axisOptions,
              {{"both", JoystickAxes::Both}, {"horizontal", JoystickAxes::Horizontal}, {"vertical", JoystickAxes::Vertical}})
        .Field("floating", &OnScreenJoystick::floating)
        .Field("handle", &OnScreenJoystick::handle)
        .Field("handleTravel", &OnScreenJoystick::handleTravel);
}

}  // namespace sk

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

#include <vector>

namespace engine {
class Transform;
}

namespace game {

// A patrol route: the group's child objects, in hierarchy order, are its waypoints. Placed under
// an enemy spawn point, it becomes the route of the zombies created there.
class WaypointGroup : public engine::Behaviour {
public:
    // The waypoints in route order, read from the children each time so that a route edited at
    // run time stays current.
    std::vector<engine::Transform*> wayPoints() const;

    static void Describe(engine::FieldList<WaypointGroup> fields);
};

} // namespace game

/*
 * Builds the route by walking the group's children by index; the vector is new on each call, but
 * its pointers refer to the scene's own transforms.
 */
#include "game/enemies/WaypointGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldList.h"

namespace game {

std::vector<engine::Transform*> WaypointGroup::wayPoints() const
{
    std::vector<engine::Transform*> points;
    const engine::Transform& group = transform();
    points.reserve(group.childCount());
    for (int i = 0; i < group.childCount(); ++i) points.push_back(group.GetChild(i));
    return points;
}

// Adds no fields, since the class has no data members of its own.
void WaypointGroup::Describe(engine::FieldList<WaypointGroup>) {}

} // namespace game

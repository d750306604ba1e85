/*
 * Answers where an agent shoots from at a cover node and whether the node hides it from a given
 * point, both from the node's current transform.
 */
#include "game/agents/CoverNodeScript.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Physics.h"

namespace game {

engine::Vector3 CoverNodeScript::FiringPosition() const
{
    return firingPosition ? firingPosition->position() : transform().position();
}

bool CoverNodeScript::HidesFrom(const glm::vec3& point, int mask) const
{
    const glm::vec3 eye = glm::vec3(transform().position()) +
                          glm::vec3(0.0f, standingCover ? kStandingEyeHeight : kCrouchEyeHeight, 0.0f);
    // A hit on the line means something in the mask stands between the eye and the point, so true
    // is hidden. The eye height follows the cover's kind, not the agent's pose.
    return engine::Physics::Linecast(eye, point, mask);
}

void CoverNodeScript::Describe(engine::FieldList<CoverNodeScript> fields)
{
    fields.Field("coverNodeGroup", &CoverNodeScript::coverNodeGroup)
        .Field("firingPosition", &CoverNodeScript::firingPosition)
        .Field("standingCover", &CoverNodeScript::standingCover);
}

} // namespace game

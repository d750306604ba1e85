#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

namespace engine {
class Transform;
}

namespace game {

// A cover spot placed in a map: the node's own position is where a soldier agent hides, behind a
// low wall or crate (crouching) or a high one (standing). Agents take only the nodes of the group
// their cover finder is set to, so one map can keep separate sets for separate fights.
class CoverNodeScript : public engine::Behaviour {
public:
    int coverNodeGroup = 0;
    // Where the agent steps to shoot from this cover: out past the edge of a high cover. Unset
    // for low cover, which the agent shoots over from the node itself.
    engine::Ref<engine::Transform> firingPosition;
    bool standingCover = false;
    // The agent holding this spot; nobody else takes it meanwhile.
    engine::Ref<engine::Behaviour> occupant;

    // Heights above the node's floor of the eyes of a crouching and a standing agent.
    static constexpr float kCrouchEyeHeight = 0.9f;
    static constexpr float kStandingEyeHeight = 1.6f;

    engine::Vector3 FiringPosition() const;
    bool IsFreeFor(const engine::Behaviour& agent) const { return !occupant || occupant.get() == &agent; }
    // True while something on `mask` stands between an agent hiding here and the point.
    bool HidesFrom(const glm::vec3& point, int mask) const;

    static void Describe(engine::FieldList<CoverNodeScript> fields);
};

} // namespace game

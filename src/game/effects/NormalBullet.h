#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// A bullet that is only seen: it flies straight at its speed and goes back to its pool after
// `waitDuration`. It deals no damage.
class NormalBullet : public engine::Behaviour {
public:
    engine::Vector3 direction{0.0f, 0.0f, 1.0f};
    float bulletSpeed = 200.0f;
    bool isFire = false;
    float hitTime = 0.0f;
    float waitDuration = 5.0f;
    int objectPoolIndex = 18;

    void OnEnable() override;
    void Update() override;
    void SetDirection(const glm::vec3& dir);

    static void Describe(engine::FieldList<NormalBullet> fields);
};

} // namespace game

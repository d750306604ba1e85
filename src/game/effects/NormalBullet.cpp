/*
 * Moves a bullet along a straight line by hand, without physics. SetDirection arms it and starts
 * its clock; Update then advances it each frame until its time is up and it is recycled.
 */
#include "game/effects/NormalBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "game/effects/PelObjectPool.h"

namespace game {

// A bullet handed out again waits for its new direction before it flies.
void NormalBullet::OnEnable() { isFire = false; }

void NormalBullet::SetDirection(const glm::vec3& dir)
{
    direction = dir;
    isFire = true;
    hitTime = engine::Time::time();
}

void NormalBullet::Update()
{
    if (!isFire) return;
    // The direction is not normalised here, so its length scales the speed.
    transform().SetPosition(transform().position() + direction * engine::Time::deltaTime() * bulletSpeed);
    // hitTime holds the moment of launch: with the defaults, a unit direction covers about 1000
    // units in 5 seconds.
    if (engine::Time::time() <= hitTime + waitDuration) return;
    isFire = false;
    if (PelObjectPool* pool = PelObjectPool::instance) pool->RecyclePooledObj(objectPoolIndex, &gameObject());
}

void NormalBullet::Describe(engine::FieldList<NormalBullet> fields)
{
    fields.Field("bulletSpeed", &NormalBullet::bulletSpeed)
        .Field("waitDuration", &NormalBullet::waitDuration)
        .Field("objectPoolIndex", &NormalBullet::objectPoolIndex);
}

} // namespace game

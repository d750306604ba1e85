/*
 * Numbers objects, gives them a shared lifetime record that is marked dead on destruction, and
 * routes destruction through the runtime's queue or straight to DestroyNow.
 */
#include "engine/core/Object.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {
std::int64_t nextInstanceId = 0;
}

Object::Object()
    : instanceId_(++nextInstanceId), lifetimeMutable_(std::make_shared<Lifetime>()), lifetime_(lifetimeMutable_)
{
}

Object::~Object() { MarkDead(); }

void Object::Destroy(Object* object, float delaySeconds)
{
    // A second request is ignored, even with a shorter delay.
    if (!object || object->pendingDestroy_) return;
    Runtime::Current().QueueDestroy(*object, delaySeconds);
}

void Object::DestroyImmediate(Object* object)
{
    if (object) object->DestroyNow();
}

} // namespace engine

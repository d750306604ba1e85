#pragma once

#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>

namespace engine {

// Base of everything the engine owns and hands out through Ref: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::int64_t GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<const Lifetime>& lifetime() const { return lifetime_; }

    // Destruction is deferred: the object goes at the end of the frame (or `delaySeconds` of scaled
    // time later). Destroying a game object takes its children and components with it.
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    // Destroys at once. Safe during callbacks: the engine skips destroyed behaviours.
    static void DestroyImmediate(Object* object);

protected:
    friend class Runtime;
    // Runs the destruction callbacks and frees the object; implemented by GameObject and Component.
    virtual void DestroyNow() = 0;
    void MarkDead() { lifetimeMutable_->alive = false; }
    bool pendingDestroy_ = false;

private:
    std::int64_t instanceId_;
    std::shared_ptr<Lifetime> lifetimeMutable_;
    std::shared_ptr<const Lifetime> lifetime_;
};

} // namespace engine

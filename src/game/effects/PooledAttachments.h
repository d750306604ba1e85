#pragma once

namespace engine {
class GameObject;
}

namespace game {

// What other objects leave stuck in a prop that is about to go: bullet marks and arrows.
class PooledAttachments {
public:
    // Every mark below the object (inactive ones too) goes back to the pool, and every arrow
    // stuck in it drops, so that neither is destroyed with it.
    static void Release(engine::GameObject& object);
};

} // namespace game

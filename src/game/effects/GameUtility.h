#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Transform;
}

namespace game {

// The scene's helper for small shared chores: finding a child deep in a hierarchy, running
// something after a wait, and the floating toast messages.
class GameUtility : public engine::Behaviour {
public:
    static constexpr const char* kTipsTemplate = "UIInterface/Common/Tips";

    static GameUtility* Instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // The descendant of that name: direct children first, then each child's own descendants in
    // order; nullptr when there is none.
    static engine::Transform* FindDeepChild(engine::Transform& target_parent, std::string_view childName);

    // Runs `callBack` after `time` seconds of real time; with `isInGame`, only if a match is still
    // running then.
    void DelayTime(float time, std::function<void()> callBack, bool isInGame);
    void stopAllDelayTime();

    // Shows a floating message for `waittingTime` seconds of game time.
    virtual void CreateDoMoveTips(const std::string& content, float waittingTime);

    static void Describe(engine::FieldList<GameUtility> fields);

private:
    engine::Routine DelayRoutine(float time, std::function<void()> callBack, bool isInGame);

    static inline GameUtility* instance_ = nullptr;
};

} // namespace game

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

#include <string>

namespace game {

// The scene's helper for small shared chores; here, the floating toast messages.
class GameUtility : public engine::Behaviour {
public:
    static GameUtility* Instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // Shows a floating message for `waittingTime` seconds. Until the window layer draws toasts,
    // the message goes to the log so it is not lost.
    virtual void CreateDoMoveTips(const std::string& content, float waittingTime);

    static void Describe(engine::FieldList<GameUtility> fields);

private:
    static inline GameUtility* instance_ = nullptr;
};

} // namespace game

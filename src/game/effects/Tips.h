#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

// A floating toast message: it puts itself on the interface root when it appears, shows its
// text and removes itself after its time. Several may be up at once.
class Tips : public engine::Behaviour {
public:
    static constexpr const char* kTextChild = "Text_Content";
    static constexpr const char* kRootTag = "UIRoot";

    engine::Ref<engine::Text> contentText;

    void Awake() override;
    void OnEnable() override;
    void ShowTips(const std::string& content, float waittingTime);

    static void Describe(engine::FieldList<Tips> fields);
};

} // namespace game

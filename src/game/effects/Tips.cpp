/*
 * Finds the text child, attaches the message to the interface root whenever it is enabled, and
 * leaves its removal to a timer started by ShowTips.
 */
#include "game/effects/Tips.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Text.h"
#include "game/effects/GameUtility.h"

namespace game {

void Tips::Awake()
{
    if (engine::Transform* child = GameUtility::FindDeepChild(transform(), kTextChild))
        contentText = child->gameObject().GetComponent<engine::Text>();
}

void Tips::OnEnable()
{
    // Without an interface root it stays where it was made, as it was made.
    engine::GameObject* root = engine::GameObject::FindWithTag(kRootTag);
    if (!root) return;
    // The world placement is not kept; the local values are then reset, so the tip sits at the
    // root's origin at normal size.
    transform().SetParent(&root->transform(), false);
    transform().SetLocalScale(glm::vec3(1.0f));
    transform().SetLocalPosition(glm::vec3(0.0f));
    transform().SetLocalRotation(engine::Quaternion::identity);
}

void Tips::ShowTips(const std::string& content, float waittingTime)
{
    if (contentText) contentText->text = content;
    // Removal is scheduled even when no text child was found.
    engine::Object::Destroy(&gameObject(), waittingTime);
}

void Tips::Describe(engine::FieldList<Tips>) {}

} // namespace game

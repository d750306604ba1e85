/*
 * Checks how EventTriggerListener connects handlers to buttons and toggles, and when a click also
 * plays a sound. Handlers and the noting effect player append to one shared list of strings, so a
 * single comparison proves both what happened and in which order. The fixture builds that list
 * first, then the runtime, the player that writes to the list, and the button, because the later
 * members depend on the earlier ones.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/events/EventTriggerListener.h"
#include "game/frontend/EffectPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Stands in for the scene's audio service and notes what it was asked to play, in order with the
// handlers' own notes.
class NotingEffectPlayer : public EffectPlayer {
public:
    // Registers itself as the current player, so the listener reaches it without being handed a
    // reference; the destructor clears the registration before the object goes.
    explicit NotingEffectPlayer(std::vector<std::string>& notes) : notes_(notes) { SetCurrent(this); }
    ~NotingEffectPlayer() override { SetCurrent(nullptr); }
    void PlayEffect(SoundType type, float volume) override
    {
        // Three characters are enough for the volume: 1.0f becomes "1.000000" and is noted as
        // "1.0".
        notes_.push_back(std::string(SoundTypeName(type)) + "@" + std::to_string(volume).substr(0, 3));
    }

private:
    std::vector<std::string>& notes_;
};

class EventTriggerListenerTest : public ::testing::Test {
protected:
    std::vector<std::string> notes;
    engine::Runtime runtime;
    NotingEffectPlayer player{notes};
    engine::Button* button = engine::GameObject::Create("Button_Play")->AddComponent<engine::Button>();
};

TEST_F(EventTriggerListenerTest, AClickPlaysTheButtonSoundBeforeTheHandler)
{
    EventTriggerListener::OnClickAddListener(button, [this] { notes.push_back("clicked"); }, true);
    EventTriggerListener::OnClickAddListener(button, [this] { notes.push_back("silent"); }, false);
    button->Click();
    // Two handlers run on one click but one sound is noted, because the second was added with
    // false.
    EXPECT_EQ(notes, (std::vector<std::string>{"Sound_Button@1.0", "clicked", "silent"}));
}

TEST_F(EventTriggerListenerTest, BoundValuesReachTheHandlerWithoutASound)
{
    EventTriggerListener::OnClickAddListener(
        button, [this](int index, const std::string& name) { notes.push_back(name + std::to_string(index)); }, 3,
        std::string("slot"));
    button->Click();
    button->Click();
    EXPECT_EQ(notes, (std::vector<std::string>{"slot3", "slot3"}));
}

TEST_F(EventTriggerListenerTest, AbsentElementsAreIgnoredAndTogglesStaySilent)
{
    EventTriggerListener::OnClickAddListener(nullptr, [] {}, true);
    EventTriggerListener::OnToggleValueChangedListener(nullptr, [](bool) {}, true);

    auto* toggle = engine::GameObject::Create("Toggle_Sound")->AddComponent<engine::Toggle>();
    EventTriggerListener::OnToggleValueChangedListener(
        toggle, [this](bool on) { notes.push_back(on ? "on" : "off"); }, true);
    // The toggle starts off, so this click turns it on and notes "on"; the sound flag is true, yet
    // no sound joins the notes.
    toggle->Click();
    toggle->SetIsOn(true); // no change, no call
    toggle->SetIsOn(false);
    EXPECT_EQ(notes, (std::vector<std::string>{"on", "off"}));
}

TEST_F(EventTriggerListenerTest, AnInactiveOrNonInteractableButtonIgnoresClicks)
{
    EventTriggerListener::OnClickAddListener(button, [this] { notes.push_back("clicked"); }, false);
    button->interactable = false;
    button->Click();
    // Made interactable again so that the next click is stopped by the inactive object alone.
    button->interactable = true;
    button->gameObject().SetActive(false);
    button->Click();
    EXPECT_TRUE(notes.empty());
}

} // namespace
} // namespace game

/*
 * Pins down the contract of the event bus, which maps names to ordered lists of owner and handler
 * pairs. The first listener of a name fixes its signature, and adding, removing or triggering with
 * another one throws a logic_error with an exact message. Recorders write each call into one
 * shared list, so a test reads both who was called and in what order. The later tests change the
 * listeners while a delivery is running, or let owners die, to show which changes count at once
 * and which wait for the next trigger. The bus is shared by the whole process, so the fixture
 * empties it around each test.
 */
#include "game/events/EventDispatcher.h"
#include "game/events/EventStringEnum.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
// Only pointers to it are used here, so the declaration is enough.
class Transform;
}

namespace game {
namespace {

using Calls = std::vector<std::string>;

// A listener owner that writes every call it receives into a shared record.
class Recorder {
public:
    Recorder(std::string recorderName, Calls& calls) : name(std::move(recorderName)), record(&calls) {}

    void OnNone()
    {
        // Recorded before the action runs, so a listener whose action throws still shows up in the
        // record.
        record->push_back(name);
        if (action) action();
    }
    void OnOther() { record->push_back(name + " other"); }
    void OnInt(int value) { record->push_back(name + ":" + std::to_string(value)); }
    // std::to_string writes six decimals, so 0.5 is recorded as 0.500000.
    void OnFloat(float value) { record->push_back(name + ":" + std::to_string(value)); }
    void OnText(const std::string& text) { record->push_back(name + ":" + text); }
    void OnIntBool(int value, bool flag) { record->push_back(name + ":" + std::to_string(value) + (flag ? ",true" : ",false")); }
    void OnThree(int value, float scale, std::string text)
    {
        record->push_back(name + ":" + std::to_string(value) + "," + std::to_string(scale) + "," + text);
    }
    // Gives the mismatch test a signature with a pointer in it; the arguments themselves are
    // ignored.
    void OnTransform(engine::Transform*, bool) { record->push_back(name); }

    std::string name;
    Calls* record;
    std::function<void()> action; // run by OnNone after recording
};

// Adds nothing of its own, so its handlers are members of the base class. That lets a test add and
// remove an owner through a handler inherited from its base.
class DerivedRecorder : public Recorder {
public:
    using Recorder::Recorder;
};

// Stands in for an engine object: it hands out a lifetime token and clears it when it is freed.
class Mortal {
public:
    Mortal(std::string mortalName, Calls& calls) : name(std::move(mortalName)), record(&calls) {}
    // Others may hold the token longer than this object lives, so it is marked dead here rather
    // than just released.
    ~Mortal() { token->alive = false; }
    // Callers share the token but can't change it through this pointer; only the owner marks it
    // dead.
    std::shared_ptr<const engine::Lifetime> lifetime() const { return token; }

    void OnNone() { record->push_back(name); }
    void OnInt(int) { record->push_back(name); }

private:
    std::string name;
    Calls* record;
    std::shared_ptr<engine::Lifetime> token = std::make_shared<engine::Lifetime>();
};

// The bus keeps plain pointers to the recorders, which hand out no lifetime token. TearDown
// therefore clears it while they still exist, and SetUp removes whatever other code left behind.
class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override { bus.Clear(); }
    void TearDown() override { bus.Clear(); }

    EventManager& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
    // Declared before the recorders, which keep its address from construction on.
    Calls calls;
    Recorder a{"a", calls};
    Recorder b{"b", calls};
    Recorder c{"c", calls};
};

// Returns the message of the logic_error that the call throws, or a fixed text when it throws
// nothing, so one comparison covers both. An exception of another type passes through and fails
// the test.
std::string LogicErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::logic_error& failure) {
        return failure.what();
    }
    return "(no failure)";
}

TEST(EventDispatcherTest, OwnsOneEventManagerCreatedOnFirstUse)
{
    auto& dispatcher = EventDispatcher::GetInstance();
    EXPECT_EQ(&dispatcher, &EventDispatcher::GetInstance());
    auto& manager = dispatcher.GetEventManagerInstance();
    EXPECT_TRUE(dispatcher.IsInitEventManager());
    // Asking again must return the same manager, or listeners added through one reference would
    // miss events triggered through the other.
    EXPECT_EQ(&manager, &dispatcher.GetEventManagerInstance());
}

TEST_F(EventManagerTest, TriggeringANameNobodyListensToDoesNothing)
{
    engine::LogCapture log;
    bus.TriggerEvent(EventStringEnum::OnTicketsNumChanged);
    // With no listener there is no signature to compare with, so an argument can't be wrong.
    bus.TriggerEvent(EventStringEnum::OnMoneyNumChanged, 5);
    // Triggering must not create an entry for the name either.
    EXPECT_FALSE(bus.IsContainsEvent(EventStringEnum::OnTicketsNumChanged));
    EXPECT_TRUE(log.errors().empty());
    EXPECT_TRUE(log.infos().empty());
}

TEST_F(EventManagerTest, DeliversTheArgumentsOfEveryArityInOrderOfAddition)
{
    bus.AddEventListener("none", &a, &Recorder::OnNone);
    bus.AddEventListener("none", &b, &Recorder::OnNone);
    bus.AddEventListener("one", &a, &Recorder::OnInt);
    bus.AddEventListener("text", &b, &Recorder::OnText);
    bus.AddEventListener("two", &a, &Recorder::OnIntBool);
    bus.AddEventListener("three", &c, &Recorder::OnThree);

    bus.TriggerEvent("none");
    bus.TriggerEvent("one", 7);
    bus.TriggerEvent("text", "NormalMap3"); // a literal travels as std::string
    bus.TriggerEvent("two", 8, true);
    bus.TriggerEvent("three", 9, 0.5f, std::string("x"));

    // The order of addition shows in "none", where a comes before b.
    EXPECT_EQ(calls, (Calls{"a", "b", "a:7", "b:NormalMap3", "a:8,true", "c:9,0.500000,x"}));
    // Names are compared exactly.
    calls.clear();
    bus.TriggerEvent("None");
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, AddingAnotherSignatureFailsUntilTheListIsEmptyAgain)
{
    const auto* money = EventStringEnum::OnMoneyNumChanged;
    bus.AddEventListener(money, &a, &Recorder::OnInt);

    // The first listener made this a Callback<int> list, so a handler without parameters is
    // refused. The message names the needed type first, then the given one.
    EXPECT_EQ(LogicErrorOf([&] { bus.AddEventListener(money, &b, &Recorder::OnNone); }),
              "trying to add incorrect eventCode Is ON_MONEYNUM_CHANGED  need Listener eventCode Is Callback<int> , "
              "given listener eventCode Is Callback.");
    // A matching first parameter isn't enough; the whole signature has to agree.
    EXPECT_EQ(LogicErrorOf([&] { bus.AddEventListener(money, &b, &Recorder::OnIntBool); }),
              "trying to add incorrect eventCode Is ON_MONEYNUM_CHANGED  need Listener eventCode Is Callback<int> , "
              "given listener eventCode Is Callback<int, bool>.");
    bus.TriggerEvent(money, 3);
    EXPECT_EQ(calls, (Calls{"a:3"})) << "the failed adds added nothing";

    // Takes out the last listener, which frees the name for another signature although its entry
    // stays.
    bus.RemoveEventListener(money, &a, &Recorder::OnInt);
    EXPECT_TRUE(bus.IsContainsEvent(money)) << "the entry outlives its last listener";
    bus.AddEventListener(money, &b, &Recorder::OnNone);
    bus.TriggerEvent(money);
    EXPECT_EQ(calls, (Calls{"a:3", "b"}));
}

TEST_F(EventManagerTest, RemovingAnotherSignatureFailsWithTheRemoveMessage)
{
    bus.AddEventListener(EventStringEnum::OnSelectedMapChanged, &a, &Recorder::OnText);
    // OnText takes a const reference, yet the needed type reads std::string: signatures are
    // compared and printed without the reference.
    EXPECT_EQ(LogicErrorOf([&] { bus.RemoveEventListener(EventStringEnum::OnSelectedMapChanged, &a, &Recorder::OnFloat); }),
              "trying to remove incorrect eventCode Is On_OnSelectedMapChanged  need Listener eventCode Is "
              "Callback<std::string> , given listener eventCode Is Callback<float>.");

    // An empty list takes a removal of any signature without complaint.
    bus.RemoveEventListener(EventStringEnum::OnSelectedMapChanged, &a, &Recorder::OnText);
    EXPECT_NO_THROW(bus.RemoveEventListener(EventStringEnum::OnSelectedMapChanged, &a, &Recorder::OnFloat));
}

TEST_F(EventManagerTest, RemovalMatchesTheOwnerAndHandlerPairOnly)
{
    DerivedRecorder derived{"d", calls};
    bus.AddEventListener("e", &a, &Recorder::OnNone);
    bus.AddEventListener("e", &a, &Recorder::OnOther);
    bus.AddEventListener("e", &b, &Recorder::OnNone);
    // The handler belongs to the base class while the owner is the derived object; the pair must
    // be stored in a form that the removal below can match again.
    bus.AddEventListener("e", &derived, &Recorder::OnNone);

    bus.RemoveEventListener("e", &c, &Recorder::OnNone);       // never added
    bus.RemoveEventListener("unknown", &a, &Recorder::OnNone); // no entry
    // Removing from an unknown name leaves no empty entry behind.
    EXPECT_FALSE(bus.IsContainsEvent("unknown"));
    bus.TriggerEvent("e");
    EXPECT_EQ(calls, (Calls{"a", "a other", "b", "d"}));

    calls.clear();
    // Takes away only this pair: a's other handler and b's use of the same handler both stay.
    bus.RemoveEventListener("e", &a, &Recorder::OnNone);
    bus.RemoveEventListener("e", &derived, &Recorder::OnNone);
    bus.TriggerEvent("e");
    EXPECT_EQ(calls, (Calls{"a other", "b"}));
}

TEST_F(EventManagerTest, APairAddedTwiceIsCalledTwiceAndRemovalTakesItsLastOccurrence)
{
    bus.AddEventListener("e", &a, &Recorder::OnNone);
    bus.AddEventListener("e", &b, &Recorder::OnNone);
    bus.AddEventListener("e", &a, &Recorder::OnNone);
    bus.TriggerEvent("e");
    EXPECT_EQ(calls, (Calls{"a", "b", "a"}));

    calls.clear();
    // Removing the first occurrence instead would leave b before a, so the order of the record
    // tells the two apart.
    bus.RemoveEventListener("e", &a, &Recorder::OnNone);
    bus.TriggerEvent("e");
    EXPECT_EQ(calls, (Calls{"a", "b"}));
}

TEST_F(EventManagerTest, TriggeringWithOtherArgumentsFailsBeforeAnyListenerIsCalled)
{
    bus.AddEventListener("none", &a, &Recorder::OnNone);
    bus.AddEventListener("one", &a, &Recorder::OnInt);
    bus.AddEventListener("one", &b, &Recorder::OnInt);
    bus.AddEventListener("two", &a, &Recorder::OnIntBool);
    // The first argument passed to this one is a typed null pointer, which matches, so its
    // mismatch lies in the second argument alone.
    bus.AddEventListener("damage", &a, &Recorder::OnTransform);
    bus.AddEventListener("three", &a, &Recorder::OnThree);

    struct Case {
        std::function<void()> trigger;
        std::string message;
    };
    // Types have to match exactly, with no conversion: 1.5f is refused for an int, and the int 2
    // for a bool. The messages are compared character by character, spacing included, and their
    // form varies with the number of arguments given.
    const std::vector<Case> cases = {
        {[&] { bus.TriggerEvent("none", 1); },
         "triggerEvnet none error : eventCode of parameters are not match. Needed type Callback, given p1 type int."},
        {[&] { bus.TriggerEvent("one"); }, "triggerEvnet one error : eventCode of parameters are not match."},
        {[&] { bus.TriggerEvent("one", 1.5f); },
         "triggerEvnet one error : eventCode of parameters are not match. Needed type Callback<int>, given p1 type float."},
        {[&] { bus.TriggerEvent("one", std::string("1")); },
         "triggerEvnet one error : eventCode of parameters are not match. Needed type Callback<int>, given p1 type "
         "std::string."},
        {[&] { bus.TriggerEvent("two", 1, 2); },
         "triggerEvnet two error : eventCode of parameters are not match. Needed typeCallback<int, bool>, given p1 p2 type "
         "[int], [typeint]."},
        {[&] { bus.TriggerEvent("damage", static_cast<engine::Transform*>(nullptr), 1); },
         "triggerEvnet damage error : eventCode of parameters are not match. Needed typeCallback<engine::Transform*, "
         "bool>, given p1 p2 type [engine::Transform*], [typeint]."},
        {[&] { bus.TriggerEvent("three", 1, 2.0f, 3); },
         "triggerEvnet three error : eventCode of parameters are not match. Needed typeCallback<int, float, "
         "std::string>, given p1 p2 p3 type [int], [typefloat],[4]."},
    };
    for (const auto& testCase : cases) EXPECT_EQ(LogicErrorOf(testCase.trigger), testCase.message);
    // "one" has two listeners and neither was reached, so the check comes before the whole
    // delivery and not before each call.
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, RemovalsDuringADeliveryTakeEffectFromTheNextTrigger)
{
    // One listener removes itself and the other removes one that is still waiting its turn, the
    // two ways a loop over the live list could go wrong.
    a.action = [&] { bus.RemoveEventListener("e", &a, &Recorder::OnNone); };
    b.action = [&] { bus.RemoveEventListener("e", &c, &Recorder::OnNone); };
    bus.AddEventListener("e", &a, &Recorder::OnNone);
    bus.AddEventListener("e", &b, &Recorder::OnNone);
    bus.AddEventListener("e", &c, &Recorder::OnNone);

    bus.TriggerEvent("e");
    // The delivery keeps to the list as it stood at the trigger, so c is still called after b has
    // removed it.
    EXPECT_EQ(calls, (Calls{"a", "b", "c"}));
    calls.clear();
    bus.TriggerEvent("e");
    // Both removals count now. Running b's action again tries to remove c a second time, which
    // does nothing.
    EXPECT_EQ(calls, (Calls{"b"}));
}

TEST_F(EventManagerTest, AListenerAddedDuringADeliveryIsCalledFromTheNextTrigger)
{
    a.action = [&] { bus.AddEventListener("e", &c, &Recorder::OnNone); };
    bus.AddEventListener("e", &a, &Recorder::OnNone);
    bus.TriggerEvent("e");
    EXPECT_EQ(calls, (Calls{"a"}));

    calls.clear();
    // Left in place, the action would add c once more during the second trigger.
    a.action = nullptr;
    bus.TriggerEvent("e");
    EXPECT_EQ(calls, (Calls{"a", "c"}));
}

TEST_F(EventManagerTest, AFailingListenerIsLoggedAndTheOthersAreStillCalled)
{
    engine::LogCapture log;
    a.action = [] { throw std::runtime_error("the shop window is gone"); };
    // Throws something that isn't a std::exception, so there is no message to log and the bus
    // falls back on its own text with the event's name.
    b.action = [] { throw 42; };
    bus.AddEventListener("e", &a, &Recorder::OnNone);
    bus.AddEventListener("e", &b, &Recorder::OnNone);
    bus.AddEventListener("e", &c, &Recorder::OnNone);

    // Failures inside listeners stay inside the bus, unlike a wrong signature, which is thrown to
    // the caller.
    EXPECT_NO_THROW(bus.TriggerEvent("e"));
    EXPECT_EQ(calls, (Calls{"a", "b", "c"}));
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_EQ(log.errors()[0], "the shop window is gone");
    EXPECT_EQ(log.errors()[1], "a listener of e failed with an unknown error");
}

TEST_F(EventManagerTest, AnOwnerDestroyedDuringADeliveryIsNotCalled)
{
    engine::LogCapture log;
    auto doomed = std::make_unique<Mortal>("doomed", calls);
    auto survivor = std::make_unique<Mortal>("survivor", calls);
    // Runs first, since a is added first, and frees the second owner before its turn comes.
    a.action = [&] { doomed.reset(); };
    bus.AddEventListener("e", &a, &Recorder::OnNone);
    bus.AddEventListener("e", doomed.get(), &Mortal::OnNone);
    bus.AddEventListener("e", survivor.get(), &Mortal::OnNone);

    bus.TriggerEvent("e");
    // Death counts at once, unlike a removal, which waits for the next trigger: calling a freed
    // owner would be undefined behaviour. The owner after it is still reached.
    EXPECT_EQ(calls, (Calls{"a", "survivor"}));
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(EventManagerTest, ListenersOfDeadOwnersNoLongerHoldTheSignature)
{
    auto forgetful = std::make_unique<Mortal>("forgetful", calls);
    // Fixes the signature as Callback<int> for as long as this listener counts.
    bus.AddEventListener("e", forgetful.get(), &Mortal::OnInt);
    forgetful.reset(); // died without unsubscribing

    bus.TriggerEvent("e", 1);
    EXPECT_TRUE(calls.empty());
    // Accepted although the signature differs, because the only listener that held the old one is
    // dead.
    bus.AddEventListener("e", &a, &Recorder::OnNone);
    bus.TriggerEvent("e");
    EXPECT_EQ(calls, (Calls{"a"}));
}

TEST_F(EventManagerTest, ClearDropsEveryName)
{
    bus.AddEventListener("e", &a, &Recorder::OnNone);
    // Leaves "e" as an entry with no listeners, so Clear is tried on an empty entry as well as on
    // "f", which still has one.
    bus.RemoveEventListener("e", &a, &Recorder::OnNone);
    bus.AddEventListener("f", &b, &Recorder::OnNone);
    EXPECT_TRUE(bus.IsContainsEvent("e"));

    bus.Clear();
    EXPECT_FALSE(bus.IsContainsEvent("e"));
    EXPECT_FALSE(bus.IsContainsEvent("f"));
    bus.TriggerEvent("f");
    EXPECT_TRUE(calls.empty());
}

} // namespace
} // namespace game

/*
 * Runs small behaviours and subsystems through a headless runtime and checks which callbacks come,
 * in what order and in which frame. Recorders append their callbacks to one journal, and a test
 * clears it after setup, acts, ticks and compares the whole list or its end. Creation, activation
 * and enabling take effect at once, while Start, the updates and a plain Destroy wait for a tick,
 * so where a test puts its Tick is part of what it checks. Later tests cover lookups by type,
 * pause events, subsystems added in mid-frame and handles to destroyed components.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Writes every callback it receives into a shared journal as "name.Callback".
class Recorder : public Behaviour {
public:
    // Null means the callbacks go unrecorded, which lets a recorder wake before it has been
    // configured.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    // Stays at -1 until Start runs. As value begins at 0, a reading of 0 also proves that Start
    // was called.
    int valueSeenByStart = -1;
    int value = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override
    {
        valueSeenByStart = value;
        Note("Start");
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* callback)
    {
        if (journal) journal->push_back(label + "." + callback);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the runtime goes first and its last OnDisable and
    // OnDestroy calls still find the journal alive.
    std::vector<std::string> journal; // outlives the runtime, which writes to it as it tears down
    Runtime runtime;

    Recorder* AddRecorder(GameObject& object, std::string label)
    {
        // Configure before the component wakes, as a loader would: build on an inactive object.
        const bool wasActive = object.activeSelf();
        // Switching the object off and on also disables and re-enables components it already has,
        // and those of its children. Tests that add a second recorder therefore clear the journal
        // before they compare.
        object.SetActive(false);
        auto* recorder = object.AddComponent<Recorder>();
        recorder->journal = &journal;
        recorder->label = std::move(label);
        // Restores the former state instead of forcing the object on. Under an inactive parent
        // this wakes nothing, which the test of inactive objects depends on.
        object.SetActive(wasActive);
        return recorder;
    }
};

// Splits waking from starting: the first two callbacks come while the object is being set up, the
// third only with the tick. Code that creates an object thus has until the next frame to fill in
// what Start reads.
TEST_F(LifecycleTest, AwakeAndOnEnableRunAtActivationAndStartWaitsForTheFirstUpdate)
{
    GameObject* object = GameObject::Create("Hero");
    Recorder* recorder = AddRecorder(*object, "hero");
    EXPECT_EQ(journal, (std::vector<std::string>{"hero.Awake", "hero.OnEnable"}));

    recorder->value = 7; // set right after activation: Start must see it
    journal.clear();
    runtime.Tick();
    EXPECT_EQ(recorder->valueSeenByStart, 7);
    EXPECT_EQ(journal, (std::vector<std::string>{"hero.Start", "hero.Update", "hero.LateUpdate"}));
}

TEST_F(LifecycleTest, AnInactiveObjectWakesOnlyWhenFirstActivated)
{
    // The child itself stays switched on and only its parent is off, so the test shows that waking
    // depends on the whole chain of parents. A tick in between must not wake it either.
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->transform());
    parent->SetActive(false);
    AddRecorder(*child, "child");
    EXPECT_TRUE(journal.empty());
    runtime.Tick();
    EXPECT_TRUE(journal.empty());

    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
}

TEST_F(LifecycleTest, DisablingAndDeactivatingCallOnDisableOnceAndReEnablingDoesNotStartAgain)
{
    GameObject* object = GameObject::Create("Thing");
    Recorder* recorder = AddRecorder(*object, "t");
    runtime.Tick();
    journal.clear();

    recorder->SetEnabled(false);
    // The behaviour is already disabled, so this must not report OnDisable a second time.
    object->SetActive(false);
    recorder->SetEnabled(true); // enabling on an inactive object waits for activation
    EXPECT_EQ(journal, (std::vector<std::string>{"t.OnDisable"}));
    object->SetActive(true);
    runtime.Tick();
    // At 60 frames and 50 fixed steps a second, some frames hold a fixed step and some none. Those
    // entries are dropped so that the comparison doesn't hang on where the steps fall.
    std::erase(journal, "t.FixedUpdate");
    EXPECT_EQ(journal, (std::vector<std::string>{"t.OnDisable", "t.OnEnable", "t.Update", "t.LateUpdate"}));
}

// A behaviour with no Update of its own, among those that have one.
class Quiet : public Behaviour {};

// Enabling puts a behaviour at the back of the queue. Starting from a, b, c, turning b off and on
// gives a, c, b, and then doing the same to a gives c, b, a. Each pass, Update and LateUpdate,
// must follow that order.
TEST_F(LifecycleTest, PassesCallBehavioursInTheOrderTheyWereLastEnabled)
{
    GameObject* object = GameObject::Create("Things");
    Recorder* a = AddRecorder(*object, "a");
    Recorder* b = AddRecorder(*object, "b");
    object->AddComponent<Quiet>();
    AddRecorder(*object, "c");
    runtime.Tick();

    // Many come and go between frames; the holes they leave change nobody's turn.
    std::vector<Quiet*> passing;
    // Forty additions that later leave again make the runtime's bookkeeping grow and then empty
    // out around the recorders, whose order must not suffer.
    for (int i = 0; i < 40; ++i) passing.push_back(object->AddComponent<Quiet>());
    b->SetEnabled(false);
    // This tick runs with b disabled and the forty present, so the later changes meet lists that
    // have already been through a frame.
    runtime.Tick();
    for (Quiet* quiet : passing) quiet->SetEnabled(false);
    b->SetEnabled(true);
    a->SetEnabled(false);
    a->SetEnabled(true);
    journal.clear();
    runtime.Tick();
    std::erase(journal, "c.FixedUpdate");
    std::erase(journal, "b.FixedUpdate");
    std::erase(journal, "a.FixedUpdate");
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Update", "b.Update", "a.Update", "c.LateUpdate", "b.LateUpdate",
                                                 "a.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedUpdateFollowsScaledTimeAndAChangedStep)
{
    GameObject* object = GameObject::Create("Physics");
    AddRecorder(*object, "p");
    runtime.Tick(); // started
    auto countFixed = [&] { return std::count(journal.begin(), journal.end(), "p.FixedUpdate"); };

    journal.clear();
    runtime.RunFor(1.0f);
    EXPECT_NEAR(countFixed(), 50, 1);

    journal.clear();
    Time::SetFixedDeltaTime(0.01f);
    runtime.RunFor(1.0f);
    EXPECT_NEAR(countFixed(), 100, 1);

    journal.clear();
    Time::SetTimeScale(0.5f);
    runtime.RunFor(1.0f);
    EXPECT_NEAR(countFixed(), 50, 1);
    // Slowing time changes only the scaled frame time; the real one keeps its full length.
    EXPECT_NEAR(Time::unscaledDeltaTime(), Runtime::kHeadlessFrameTime, 1e-6f);
    EXPECT_NEAR(Time::deltaTime(), Runtime::kHeadlessFrameTime * 0.5f, 1e-6f);
}

// Destroying the parent takes the child with it, so both handles must turn false although only the
// parent was named. Until the tick is over nothing is called and the handles stay valid.
TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsTurnFalse)
{
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->transform());
    Recorder* childRecorder = AddRecorder(*child, "child");
    AddRecorder(*parent, "parent");
    runtime.Tick();
    const Ref<GameObject> parentRef(parent);
    const Ref<Recorder> childRef(childRecorder);
    journal.clear();

    Object::Destroy(parent);
    EXPECT_TRUE(parentRef) << "still here until the frame ends";
    EXPECT_TRUE(journal.empty());
    runtime.Tick();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    // The frame ran its updates first, then took the hierarchy down parent first.
    const std::vector<std::string> tail(journal.end() - 4, journal.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"parent.OnDisable", "child.OnDisable", "parent.OnDestroy",
                                              "child.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime)
{
    GameObject* object = GameObject::Create("Shell");
    const Ref<GameObject> ref(object);
    Object::Destroy(object, 0.5f);
    // The two runs end at 0.45 s and 0.55 s, on either side of the 0.5 s delay. A margin of about
    // three frames each way keeps rounding to whole frames from deciding the result.
    runtime.RunFor(0.45f);
    EXPECT_TRUE(ref);
    runtime.RunFor(0.1f);
    EXPECT_FALSE(ref);
}

// Destroying a component removes that component alone. The transform is the exception: the request
// is logged and ignored, and the object can still be found after the next frame.
TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObjectAndRefusesTheTransform)
{
    GameObject* object = GameObject::Create("Thing");
    Recorder* recorder = AddRecorder(*object, "t");
    const Ref<Recorder> ref(recorder);
    Object::Destroy(recorder);
    runtime.Tick();
    EXPECT_FALSE(ref);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);

    // The capture must exist before the call whose message it is to hold.
    LogCapture log;
    Object::Destroy(&object->transform());
    runtime.Tick();
    EXPECT_TRUE(log.Contains("can't be destroyed on its own"));
    EXPECT_EQ(GameObject::Find("Thing"), object);
}

class SelfDestroyer : public Behaviour {
public:
    // Points at a counter in the test, because the behaviour is gone by the time the count is
    // read. It must be set before the first tick.
    int* updates = nullptr;
    void Update() override
    {
        // Counted first, since after the next line the object no longer exists and no member may
        // be touched.
        ++*updates;
        Object::DestroyImmediate(&gameObject());
    }
};

// Three objects remove themselves while the runtime is still walking through the behaviours to
// update. A total of 3 after two ticks means that none was updated again once destroyed.
TEST_F(LifecycleTest, ABehaviourDestroyedImmediatelyDuringUpdateIsSkippedSafely)
{
    int updates = 0;
    for (int i = 0; i < 3; ++i) GameObject::Create("Doomed")->AddComponent<SelfDestroyer>()->updates = &updates;
    runtime.Tick();
    runtime.Tick();
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
}

class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

// The failing object is created first, so its exception comes before the good one's Update. That
// one must still get its Start and reach LateUpdate in the same frame, and the log must name both
// the callback and the object.
TEST_F(LifecycleTest, AFailingCallbackIsLoggedAndTheFrameGoesOn)
{
    GameObject::Create("Bad")->AddComponent<Thrower>();
    Recorder* good = AddRecorder(*GameObject::Create("Good"), "good");
    LogCapture log;
    runtime.Tick();
    EXPECT_TRUE(log.Contains("Update of 'Bad' failed: boom"));
    EXPECT_EQ(good->valueSeenByStart, 0);
    EXPECT_EQ(journal.back(), "good.LateUpdate");
}

// Replacing the scene takes down its objects at once, with no tick needed. The persistent object
// is moved to a scene of its own, so it gets no callback and keeps its address.
TEST_F(LifecycleTest, PersistentObjectsSurviveReplacingTheActiveScene)
{
    GameObject* keeper = GameObject::Create("Keeper");
    AddRecorder(*keeper, "keeper");
    runtime.DontDestroyOnLoad(*keeper);
    AddRecorder(*GameObject::Create("Local"), "local");
    journal.clear();

    runtime.ReplaceActiveScene("Next");
    EXPECT_EQ(journal, (std::vector<std::string>{"local.OnDisable", "local.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(runtime.activeScene().name(), "Next");
    EXPECT_EQ(keeper->scene(), &runtime.persistentScene());
}

// A plain name matches at any depth and a path follows the hierarchy down. HUD exists but is no
// root, so the form with the leading slash must miss it.
TEST_F(LifecycleTest, FindsObjectsByNamePathTagAndComponent)
{
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* hud = GameObject::Create("HUD", &canvas->transform());
    GameObject* ammo = GameObject::Create("Ammo", &hud->transform());
    ammo->SetTag("Usable");
    AddRecorder(*ammo, "ammo");

    EXPECT_EQ(GameObject::Find("Ammo"), ammo);
    EXPECT_EQ(GameObject::Find("Canvas/HUD/Ammo"), ammo);
    EXPECT_EQ(GameObject::Find("/HUD"), nullptr) << "a leading slash anchors at a root";
    EXPECT_EQ(GameObject::FindWithTag("Usable"), ammo);
    EXPECT_NE(GameObject::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(canvas->GetComponentInChildren<Recorder>(), nullptr);
    // The search upwards begins with the object itself, so it finds its own transform before the
    // parent's.
    EXPECT_EQ(ammo->GetComponentInParent<Transform>(), &ammo->transform());

    // Only the middle object is switched off, yet the one below it disappears from lookups too.
    // Passing true brings inactive components back into the search.
    hud->SetActive(false);
    EXPECT_EQ(GameObject::Find("Ammo"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(canvas->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(canvas->GetComponentInChildren<Recorder>(true), nullptr);
}

// A second base puts the interface part away from the start of the component, so a lookup that
// handed back the component's own address would be caught.
class Aimable {
public:
    // The virtual destructor makes this type polymorphic, so a component can be asked at run time
    // whether it has this part.
    virtual ~Aimable() = default;
    int aimPriority = 7;
};
class Turret : public Behaviour, public Aimable {};
class HeavyTurret : public Turret {};

TEST_F(LifecycleTest, LookupsByTypeFindBasesInterfacesAndDerivedTypesAlike)
{
    GameObject* light = GameObject::Create("Light");
    GameObject* heavy = GameObject::Create("Heavy");
    auto* lightTurret = light->AddComponent<Turret>();
    auto* heavyTurret = heavy->AddComponent<HeavyTurret>();
    AddRecorder(*heavy, "heavy");

    // Asked twice: the first answer is worked out, the second remembered.
    for (int pass = 0; pass < 2; ++pass) {
        // The cast moves the pointer to the interface part inside the turret, so the comparison
        // holds only if the lookup adjusted the address in the same way.
        EXPECT_EQ(light->GetComponent<Aimable>(), static_cast<Aimable*>(lightTurret));
        EXPECT_EQ(heavy->GetComponent<Aimable>(), static_cast<Aimable*>(heavyTurret));
        // Reads through the pointer as well: a wrong address would hardly give 7.
        EXPECT_EQ(heavy->GetComponent<Aimable>()->aimPriority, 7);
        EXPECT_EQ(heavy->GetComponent<Turret>(), heavyTurret);
        EXPECT_EQ(light->GetComponent<HeavyTurret>(), nullptr);
        EXPECT_EQ(light->GetComponent<Recorder>(), nullptr);
        // Two are expected, the turret and the recorder, so the transform doesn't count as a
        // behaviour.
        EXPECT_EQ(heavy->GetComponents<Behaviour>().size(), 2u);
        EXPECT_EQ(GameObject::FindObjectsOfType<Aimable>().size(), 2u);
        EXPECT_EQ(GameObject::FindObjectsOfType<HeavyTurret>(), (std::vector<HeavyTurret*>{heavyTurret}));
        const auto [turrets, recorders] = GameObject::FindObjectsOfTypes<Turret, Recorder>();
        EXPECT_EQ(turrets, (std::vector<Turret*>{lightTurret, heavyTurret})) << "in hierarchy order";
        EXPECT_EQ(recorders.size(), 1u);
    }
}

class Clock : public Subsystem {};
class Weather : public Subsystem {};

// A remembered subsystem must never outlive its runtime, nor hide one added after a miss.
TEST(RuntimeSubsystems, LookupsFindSubsystemsAddedLateAndForgetThoseOfAnEarlierRuntime)
{
    {
        Runtime first;
        EXPECT_EQ(first.GetSubsystem<Weather>(), nullptr);
        Clock& clock = first.AddSubsystem<Clock>();
        Weather& weather = first.AddSubsystem<Weather>();
        EXPECT_EQ(first.GetSubsystem<Weather>(), &weather) << "added after a lookup found none";
        EXPECT_EQ(first.GetSubsystem<Clock>(), &clock);
        // Repeated on purpose, so that an answer remembered from the line above is checked too.
        EXPECT_EQ(first.GetSubsystem<Clock>(), &clock);
    }
    Runtime second;
    EXPECT_EQ(second.GetSubsystem<Clock>(), nullptr);
    Clock& clock = second.GetOrAddSubsystem<Clock>();
    EXPECT_EQ(second.GetSubsystem<Clock>(), &clock);
}

// Moving below an inactive parent changes whether the item is active in the hierarchy, not its own
// switch, so moving it back out could make it active again. It hears OnDisable once.
TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDeactivates)
{
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    GameObject* item = GameObject::Create("Item");
    AddRecorder(*item, "item");
    journal.clear();

    item->transform().SetParent(&hidden->transform());
    EXPECT_FALSE(item->activeInHierarchy());
    EXPECT_TRUE(item->activeSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"item.OnDisable"}));

    LogCapture log;
    // The item already sits below hidden, so this would close a loop that no walk up the parents
    // could leave. The request is logged and hidden stays a root.
    hidden->transform().SetParent(&item->transform());
    EXPECT_TRUE(log.Contains("can't become a child of its own descendant"));
    EXPECT_EQ(hidden->transform().parent(), nullptr);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

class PauseListener : public Behaviour {
public:
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// Both objects are active and only one behaviour is disabled, so the difference comes from the
// enabled flag. The call delivers its event directly, without a tick.
TEST(ApplicationEventsTest, PauseAndFocusReachOnlyActiveEnabledBehaviours)
{
    Runtime runtime;
    auto* awake = GameObject::Create("Awake")->AddComponent<PauseListener>();
    auto* disabled = GameObject::Create("Disabled")->AddComponent<PauseListener>();
    disabled->SetEnabled(false);
    runtime.SendApplicationPause(true);
    runtime.SendApplicationPause(false);
    EXPECT_EQ(awake->pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(disabled->pauses.empty());
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// Counts its steps, so a subsystem passed over in a frame shows 0 and one called twice shows 2.
struct CountingSubsystem : Subsystem {
    int steps = 0;
    void AnimateStep(float, float) override { ++steps; }
};
// A type of its own, so it can be looked up and counted apart from the other counters.
struct LateSubsystem : CountingSubsystem {};
struct AddingSubsystem : CountingSubsystem {
    void AnimateStep(float deltaTime, float unscaled) override
    {
        CountingSubsystem::AnimateStep(deltaTime, unscaled);
        // Adds to the runtime's list of subsystems while the runtime is going through it. Asking
        // to get or add keeps later frames from adding another one.
        Runtime::Current().GetOrAddSubsystem<LateSubsystem>();
    }
};

TEST(SubsystemTest, ASubsystemAddedDuringAHookTakesItsTurnInTheSameFrame)
{
    Runtime runtime;
    runtime.AddSubsystem<AddingSubsystem>();
    for (int i = 0; i < 8; ++i) runtime.AddSubsystem<CountingSubsystem>(); // the list must grow on add
    runtime.Tick();
    ASSERT_NE(runtime.GetSubsystem<LateSubsystem>(), nullptr);
    // One step in the only frame shows that the newcomer, added at the end, had its turn before
    // the frame was over. The next check shows that the growing list didn't make the adding
    // subsystem run twice.
    EXPECT_EQ(runtime.GetSubsystem<LateSubsystem>()->steps, 1);
    EXPECT_EQ(runtime.GetSubsystem<AddingSubsystem>()->steps, 1);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// Effects naturally have a field called lifetime; handles to them must still work.
class Ember : public Behaviour {
public:
    float lifetime = 2.0f;
};

// A handle has to track whether its target is alive without being misled by a member of that name
// in the component. The float reads 2 through the handle, and destruction is still noticed.
TEST(RefTest, AComponentWithItsOwnLifetimeFieldCanBeHeld)
{
    Runtime runtime;
    const Ref<Ember> ember(GameObject::Create("Ember")->AddComponent<Ember>());
    EXPECT_EQ(ember->lifetime, 2.0f);
    Object::Destroy(&ember->gameObject());
    runtime.Tick();
    EXPECT_FALSE(ember);
    // Using a dead handle throws instead of giving out a stale reference. Code that may hold one
    // should test it first.
    EXPECT_THROW(*ember, std::logic_error);
}

} // namespace
} // namespace engine

/*
 * Drives small scenes frame by frame and checks which trigger and collision callbacks arrive, for
 * whom, in what order and with what contact data. Most tests attach recorders that write into one
 * shared log, step the runtime, then take the log and compare it with the expected lines. Because
 * taking also empties the log, an expectation covers just what happened since the previous one.
 * Later tests change something mid-contact, such as an ignore flag, a layer or a collider's life,
 * and look for the matching exits and enters.
 */
#include "PhysicsScene.h"

#include "engine/physics/Collision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
namespace {

using testing::AddBody;
using testing::MakeBox;
using testing::MakeSphere;

// Writes every trigger and collision callback of its object as "Object Phase Other".
class Recorder : public Behaviour {
public:
    // Has to be set before the first callback, since Note writes through it unchecked. Listen and
    // RecorderGiver do so right after adding the component.
    std::vector<std::string>* log = nullptr;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other.gameObject().name()); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other.gameObject().name()); }
    void OnCollisionEnter(const Collision& collision) override { Collided("CollisionEnter", collision); }
    void OnCollisionStay(const Collision& collision) override { Collided("CollisionStay", collision); }
    void OnCollisionExit(const Collision& collision) override { Collided("CollisionExit", collision); }

private:
    void Collided(const char* phase, const Collision& collision)
    {
        // Stored as a copy, so a test can look at the first and last collision after the steps are
        // over.
        collisions.push_back(collision);
        Note(phase, collision.gameObject->name());
    }
    // The name of the recorder's own object comes first, so two sides of one pair give two
    // different lines, such as "Zone TriggerEnter Ball" and "Ball TriggerEnter Zone".
    void Note(const char* phase, const std::string& other)
    {
        log->push_back(gameObject().name() + " " + phase + " " + other);
    }
};

class ContactTest : public ::testing::Test {
protected:
    void SetUp() override { testing::UseStep(0.02f); }
    void Steps(int steps) { runtime.RunFrames(steps, 0.02f); }
    Recorder* Listen(Collider& collider) { return Listen(collider.gameObject()); }
    // A call adds one more recorder even if the object has some already, and then a callback is
    // logged once for each of them.
    Recorder* Listen(GameObject& object)
    {
        auto* recorder = object.AddComponent<Recorder>();
        recorder->log = &log;
        return recorder;
    }
    // The log since the last call, with repeated stays folded into one line each.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        // Only Stay lines are folded: Enter, Stay, Stay becomes Enter, Stay, while a doubled Enter
        // or Exit stays visible as an error or as a second pair. Object names must not contain
        // "Stay" themselves.
        for (const std::string& line : log)
            if (taken.empty() || line.find("Stay") == std::string::npos || std::find(taken.begin(), taken.end(), line) == taken.end())
                taken.push_back(line);
        log.clear();
        return taken;
    }

    // Before the runtime, which tears the scene down first.
    std::vector<std::string> log;
    Runtime runtime;
};

using Lines = std::vector<std::string>;

TEST_F(ContactTest, TriggersReportEnterStayAndExitToBothSidesWithoutRigidBodies)
{
    BoxCollider* zone = MakeBox("Zone", {0, 0, 0}, glm::vec3(2.0f), 0, true);
    SphereCollider* ball = MakeSphere("Ball", {5, 0, 0});
    Listen(*zone);
    Listen(*ball);
    Steps(2);
    EXPECT_EQ(Take(), Lines{});

    ball->transform().SetPosition({0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Zone TriggerEnter Ball", "Ball TriggerEnter Zone"}));
    Steps(3);
    // Counted before Take folds the repeats: 3 frames times 2 sides.
    EXPECT_EQ(log.size(), 6u);
    EXPECT_EQ(Take(), (Lines{"Zone TriggerStay Ball", "Ball TriggerStay Zone"}));

    ball->transform().SetPosition({5, 0, 0});
    // The second frame shows that the exit comes once and nothing follows it.
    Steps(2);
    EXPECT_EQ(Take(), (Lines{"Zone TriggerExit Ball", "Ball TriggerExit Zone"}));
}

TEST_F(ContactTest, ACollisionReportsContactsImpulseAndRelativeVelocityFromEachSide)
{
    BoxCollider* ground = MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    BoxCollider* crate = MakeBox("Crate", {0, 1.0f, 0});
    Rigidbody* body = AddBody(*crate);
    Recorder* groundSide = Listen(*ground);
    Recorder* crateSide = Listen(*crate);
    Steps(40);
    const Lines lines = Take();
    // The iterator ranges below reach up to begin() + 4, so a shorter log must stop the test here.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2), (Lines{"Ground CollisionEnter Crate", "Crate CollisionEnter Ground"}));
    EXPECT_EQ(Lines(lines.begin() + 2, lines.begin() + 4), (Lines{"Ground CollisionStay Crate", "Crate CollisionStay Ground"}));

    // The first collision recorded is the Enter. These references point into the recorders'
    // vectors and hold only until further steps append to them.
    const Collision& hit = crateSide->collisions.front();
    EXPECT_EQ(hit.collider, ground);
    // The fields describe the other side, and the ground has no Rigidbody.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &ground->transform());
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& contact : hit.contacts) {
        EXPECT_NEAR(contact.normal.y, 1.0f, 1e-3f) << "pointing at the crate, the side that is pushed";
        EXPECT_NEAR(contact.point.y, 0.0f, 0.05f);
        EXPECT_EQ(contact.thisCollider, crate);
        EXPECT_EQ(contact.otherCollider, ground);
    }
    // The velocity is that of the other side minus one's own: 0 - (-v) = +v for the falling crate.
    EXPECT_GT(hit.relativeVelocity.y, 1.0f) << "the ground comes up at the falling crate";
    // Taken from the last Stay, when the ground is carrying the crate's weight.
    EXPECT_GT(crateSide->collisions.back().impulse.y, 0.0f);

    const Collision& seenByGround = groundSide->collisions.front();
    EXPECT_EQ(seenByGround.collider, crate);
    EXPECT_EQ(seenByGround.rigidbody, body);
    EXPECT_NEAR(seenByGround.contacts.front().normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(seenByGround.contacts.front().thisCollider, ground);
    // The ground sees the same contact mirrored: normal, colliders and velocity are swapped or
    // negated.
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -hit.relativeVelocity.y, 1e-5f);

    crate->transform().SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Ground CollisionExit Crate", "Crate CollisionExit Ground"}));
    // On exit nothing touches any more, so the collision names the other side but carries no
    // points.
    EXPECT_TRUE(crateSide->collisions.back().contacts.empty());
}

// Overrides no callback, so its object has a behaviour but nobody who listens for contacts.
class Quiet : public Behaviour {};

// Hears only the stays of its collisions.
class StayListener : public Behaviour {
public:
    std::vector<Collision> stays;
    void OnCollisionStay(const Collision& collision) override { stays.push_back(collision); }
};

// On its first collision, gives the other side's object a recorder of its own.
class RecorderGiver : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void OnCollisionEnter(const Collision& collision) override
    {
        if (given) return;
        // Set before the component is added, so the recorder is given out only once even if more
        // collisions begin.
        given = true;
        collision.gameObject->AddComponent<Recorder>()->log = log;
    }

private:
    bool given = false;
};

TEST_F(ContactTest, EachSideHearsOnlyTheCallbacksItHasWithItsOwnViewOfTheContacts)
{
    BoxCollider* ground = MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    BoxCollider* crate = MakeBox("Crate", {0, 0.6f, 0});
    AddBody(*crate);
    // A behaviour without contact callbacks on the ground's side, the only listener on the crate's.
    ground->gameObject().AddComponent<Quiet>();
    auto* crateSide = crate->gameObject().AddComponent<StayListener>();
    Steps(20);
    ASSERT_FALSE(crateSide->stays.empty());
    // The first and the last stay are both checked, so the view must be right from the start and
    // remain so.
    for (const Collision& stay : {crateSide->stays.front(), crateSide->stays.back()}) {
        EXPECT_EQ(stay.collider, ground);
        ASSERT_FALSE(stay.contacts.empty());
        for (const ContactPoint& contact : stay.contacts) {
            // Up is the crate's view. If the contact were handed over as the ground sees it, the
            // normal would be -1 and the two colliders swapped.
            EXPECT_NEAR(contact.normal.y, 1.0f, 1e-3f);
            EXPECT_EQ(contact.thisCollider, crate);
            EXPECT_EQ(contact.otherCollider, ground);
        }
    }
}

TEST_F(ContactTest, ABehaviourAddedByTheOtherSidesCallbackHearsTheSameContact)
{
    BoxCollider* ground = MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    BoxCollider* crate = MakeBox("Crate", {0, 0.6f, 0});
    AddBody(*crate);
    ground->gameObject().AddComponent<RecorderGiver>()->log = &log;
    Steps(20);
    const Lines lines = Take();
    ASSERT_GE(lines.size(), 2u);
    // The ground's side is told first, and its callback puts the recorder on the crate. That
    // recorder must still hear the Enter of the very contact that created it, and not begin with a
    // Stay.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2), (Lines{"Crate CollisionEnter Ground", "Crate CollisionStay Ground"}));
}

// Destroys other behaviours of its object when it enters a trigger.
class Reaper : public Behaviour {
public:
    std::vector<Behaviour*> victims;
    void OnTriggerEnter(Collider&) override
    {
        // The victims die at once, while the callbacks for this trigger are still being handed
        // out, so the delivery must not reach a listener that is already gone.
        for (Behaviour* victim : victims) Object::DestroyImmediate(victim);
    }
};

TEST_F(ContactTest, EveryListenerOfAnObjectHearsInTurnUnlessAnEarlierOneDestroyedIt)
{
    MakeBox("Zone", {0, 0, 0}, glm::vec3(2.0f), 0, true);
    SphereCollider* ball = MakeSphere("Ball", {0.5f, 0, 0});
    // Added before the recorders so that it hears the trigger first and its victims are destroyed
    // before their turn.
    auto* reaper = ball->gameObject().AddComponent<Reaper>();
    std::vector<Recorder*> recorders;
    for (int i = 0; i < 6; ++i) recorders.push_back(Listen(*ball));
    // One among the first few listeners, one beyond them.
    reaper->victims = {recorders[1], recorders[5]};
    Steps(1);
    // Six recorders less two victims leaves four equal lines. Enter lines are not folded, so the
    // count is exact, and one step is too short for a Stay to appear.
    EXPECT_EQ(Take(), Lines(4, "Ball TriggerEnter Zone"));
}

TEST_F(ContactTest, ACollisionNeedsAMovingBodyWhileATriggerNeedsNone)
{
    BoxCollider* wall = MakeBox("Wall", {0, 0, 0});
    BoxCollider* door = MakeBox("Door", {0.5f, 0, 0});
    // A kinematic body is not moved by forces, so against the static wall it gives no collision
    // although the two boxes overlap.
    AddBody(*door)->SetIsKinematic(true);
    BoxCollider* sensor = MakeBox("Sensor", {-0.5f, 0, 0}, glm::vec3(1.0f), 0, true);
    Listen(*wall);
    Steps(2);
    // The wall hears the sensor and nothing of the door.
    EXPECT_EQ(Take(), (Lines{"Wall TriggerEnter Sensor", "Wall TriggerStay Sensor"}));
    (void)sensor;
}

TEST_F(ContactTest, DisablingDeactivatingOrDestroyingAColliderMidContactEndsItsPairsAtOnce)
{
    struct Case {
        const char* label;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*end)(Collider& ball);
    };
    const Case cases[] = {
        {"disabled", [](Collider& ball) { ball.SetEnabled(false); }},
        {"deactivated", [](Collider& ball) { ball.gameObject().SetActive(false); }},
        {"destroyed", [](Collider& ball) { Object::Destroy(&ball.gameObject()); }},
        {"collider destroyed", [](Collider& ball) { Object::DestroyImmediate(&ball); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BoxCollider* ground = MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
        BoxCollider* zone = MakeBox("Zone", {0, 0.5f, 0}, glm::vec3(3.0f), 0, true);
        const Ref<SphereCollider> ball = MakeSphere("Ball", {0, 0.5f, 0});
        AddBody(*ball);
        Listen(*ground);
        Listen(*zone);
        Listen(*ball);
        // The ball starts resting on the ground and inside the zone, so after these steps both
        // pairs exist. Their Enter lines are then cleared away.
        Steps(5);
        log.clear();

        c.end(*ball);
        // Taken before another frame runs: disabling, deactivating and DestroyImmediate have to
        // report the exits within the call itself.
        const Lines now = Take();
        // Object::Destroy works later, so nothing may be logged yet and the exits come with the
        // next frame.
        if (std::string(c.label) == "destroyed") {
            EXPECT_EQ(now, Lines{});
            Steps(1);
        }
        const Lines lines = std::string(c.label) == "destroyed" ? Take() : now;
        // Only the presence of the four exits is required, not their order.
        for (const char* expected :
             {"Ground CollisionExit Ball", "Ball CollisionExit Ground", "Zone TriggerExit Ball", "Ball TriggerExit Zone"})
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
        for (const std::string& line : lines) EXPECT_EQ(line.find("Enter"), std::string::npos) << line;
        // Once the pairs have ended, later frames must not mention the ball again, neither with a
        // stay nor with a second exit.
        Steps(2);
        for (const std::string& line : Take()) EXPECT_EQ(line.find("Ball"), std::string::npos) << line;

        Object::DestroyImmediate(&ground->gameObject());
        Object::DestroyImmediate(&zone->gameObject());
        // Some cases leave the ball alive, disabled or inactive, so whatever remains is destroyed
        // too. The frame after it carries out the delayed destruction, and the clear drops the
        // exits this causes before the next case reuses the names.
        for (GameObject* left : GameObject::AllObjects(true)) Object::Destroy(left);
        Steps(1);
        log.clear();
    }
}

TEST_F(ContactTest, ACompoundBodyTellsBothTheTouchingChildAndTheBodysObject)
{
    MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // The cart has the body but no collider, and the wheel has the collider but no body of its
    // own. The contact therefore belongs to two objects.
    GameObject* cart = GameObject::Create("Cart");
    cart->transform().SetPosition({0, 1, 0});
    cart->AddComponent<Rigidbody>();
    GameObject* wheel = GameObject::Create("Wheel", &cart->transform());
    wheel->AddComponent<SphereCollider>();
    Listen(*cart);
    Listen(*wheel);
    Steps(40);
    const Lines lines = Take();
    ASSERT_GE(lines.size(), 3u);
    // The order in which the wheel, the cart and the ground hear it is left open, so the lines are
    // searched for.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Wheel CollisionEnter Ground"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Cart CollisionEnter Ground"), lines.end());
}

TEST_F(ContactTest, ATriggerMeetsEachChildOfABodyOnItsOwnLayerAndIgnoreList)
{
    constexpr int kHidden = 7;
    BoxCollider* zone = MakeBox("Zone", {0, 0, 0}, glm::vec3(4.0f), 0, true);
    GameObject* fighter = GameObject::Create("Fighter");
    fighter->transform().SetPosition({0, 10, 0});
    // Kinematic, so the fighter stays where the test puts it and does not fall through the zone
    // between steps.
    fighter->AddComponent<Rigidbody>()->SetIsKinematic(true);
    std::vector<SphereCollider*> limbs;
    for (const auto& [name, x, layer] : {std::tuple("Left", -1.0f, 0), std::tuple("Right", 1.0f, 0),
                                          std::tuple("Ghost", 0.0f, kHidden)}) {
        GameObject* limb = GameObject::Create(name, &fighter->transform());
        limb->SetLayer(layer);
        limb->transform().SetLocalPosition({x, 0, 0});
        limbs.push_back(limb->AddComponent<SphereCollider>());
    }
    // Set while the fighter is still far above the zone, so the ghost's pair is filtered from the
    // start.
    Physics::IgnoreLayerCollision(0, kHidden);
    Listen(*zone);
    Listen(*fighter);
    // Several pairs change in the same step and their order is not part of the test, so the lines
    // are sorted before comparing.
    const auto sortedTake = [&] {
        Lines lines = Take();
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    Steps(2);
    EXPECT_EQ(sortedTake(), Lines{});

    fighter->transform().SetPosition({0, 0, 0});
    Steps(1);
    // One pair for each child the trigger may meet; the body's object hears each of them.
    EXPECT_EQ(sortedTake(), (Lines{"Fighter TriggerEnter Zone", "Fighter TriggerEnter Zone", "Zone TriggerEnter Left",
                                   "Zone TriggerEnter Right"}));

    // Ends only the left limb's pair. The fighter hears an Exit for that limb and, in the same
    // step, a Stay for the right one.
    Physics::IgnoreCollision(*zone, *limbs[0]);
    Steps(1);
    EXPECT_EQ(sortedTake(), (Lines{"Fighter TriggerExit Zone", "Fighter TriggerStay Zone", "Zone TriggerExit Left",
                                   "Zone TriggerStay Right"}));

    // The ghost now meets the zone. The left limb stays out even though its layer was never
    // hidden, because the ignore for that collider pair still holds.
    Physics::IgnoreLayerCollision(0, kHidden, false);
    Steps(1);
    EXPECT_EQ(sortedTake(), (Lines{"Fighter TriggerEnter Zone", "Fighter TriggerStay Zone", "Zone TriggerEnter Ghost",
                                   "Zone TriggerStay Right"}));
}

TEST_F(ContactTest, ATriggerCarriedByAFallingBodyMeetsWhatItFallsThrough)
{
    MakeBox("Gate", {0, 2, 0}, {4, 0.5f, 4});
    GameObject* drone = GameObject::Create("Drone");
    drone->transform().SetPosition({0, 6, 0});
    drone->AddComponent<Rigidbody>();
    GameObject* sensor = GameObject::Create("Sensor", &drone->transform());
    auto* sphere = sensor->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    Listen(*drone);
    // 90 frames are 1.8 seconds, in which a free fall under Earth's gravity covers about 16 m.
    // From y = 6 that is well past the gate at y = 2.
    Steps(90);
    // A body of nothing but a trigger falls through everything, telling its object on the way.
    EXPECT_EQ(Take(), (Lines{"Drone TriggerEnter Gate", "Drone TriggerStay Gate", "Drone TriggerExit Gate"}));
    EXPECT_LT(drone->transform().position().y, 0.0f);
}

TEST_F(ContactTest, ABodyAsleepOnAKinematicOneStillTouchesItAfterTheKinematicOneIsRebuilt)
{
    Rigidbody* slab = AddBody(*MakeBox("Slab", {0, 0, 0}, {4, 1, 4}));
    slab->SetIsKinematic(true);
    Rigidbody* crate = AddBody(*MakeBox("Crate", {0, 1, 0}));
    Listen(crate->gameObject());
    Steps(300);
    // The test is about a sleeping crate, so it stops here if the crate has not settled.
    ASSERT_TRUE(crate->IsSleeping());
    log.clear();

    // Changing the mass has the kinematic body rebuilt while the crate sleeps on it.
    slab->SetMass(3.0f);
    Steps(2);
    // One folded Stay line and nothing else: an Exit or a new Enter would mean that the rebuild
    // had broken the pair.
    EXPECT_EQ(Take(), Lines{"Crate CollisionStay Slab"});
}

TEST_F(ContactTest, LayerMatrixChangesApplyAtOnceAndEndPairsThatStartBeingIgnored)
{
    constexpr int kFloor = 8, kCrates = 9;
    BoxCollider* ground = MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10}, kFloor);
    BoxCollider* crate = MakeBox("Crate", {0, 0.5f, 0}, glm::vec3(1.0f), kCrates);
    AddBody(*crate);
    Listen(*crate);
    Steps(10);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kFloor, kCrates));
    log.clear();

    // The layers are given in the opposite order from the query above and below, which checks that
    // the matrix is symmetric.
    Physics::IgnoreLayerCollision(kCrates, kFloor);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kFloor, kCrates));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kFloor, kFloor));
    Steps(1);
    // The existing contact ends within one step, without the crate having to move away first.
    EXPECT_EQ(Take(), Lines{"Crate CollisionExit Ground"});
    Steps(20);
    EXPECT_LT(crate->transform().position().y, 0.0f) << "it falls through";

    crate->transform().SetPosition({0, 0.5f, 0});
    // The fall left the crate with downward speed, and moving it does not remove that, so it is
    // cleared before the crate is put back to rest.
    crate->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    Physics::IgnoreLayerCollision(kCrates, kFloor, false);
    Steps(20);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(Take().front(), "Crate CollisionEnter Ground");

    LogCapture errors;
    Physics::IgnoreLayerCollision(32, 0);
    // Valid layers end at 31, so 32 is the first one over the limit, and the call must log an
    // error that names both arguments.
    EXPECT_TRUE(errors.Contains("layers 32 and 0 must both be within 0-31"));
    (void)ground;
}

TEST_F(ContactTest, IgnoredColliderPairsNeitherCollideNorTrigger)
{
    BoxCollider* glass = MakeBox("Glass", {0, 2, 0}, {4, 0.2f, 4});
    BoxCollider* floor = MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    BoxCollider* zone = MakeBox("Zone", {0, 5, 0}, glm::vec3(2.0f), 0, true);
    SphereCollider* ball = MakeSphere("Ball", {0, 5, 0});
    AddBody(*ball);
    Listen(*ball);
    // Passed as ball and glass but asked for as glass and ball below, so the order of the two must
    // not matter. Both ignores are set before the first step, while the ball is already inside the
    // zone.
    Physics::IgnoreCollision(*ball, *glass);
    Physics::IgnoreCollision(*zone, *ball);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*glass, *ball));
    Steps(80);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f) << "through the glass onto the floor";
    // Neither the glass nor the zone appears, although the ball passed through one and started
    // inside the other.
    EXPECT_EQ(Take(), (Lines{"Ball CollisionEnter Floor", "Ball CollisionStay Floor"}));

    // Taking the ignore back lets the pair meet again.
    Physics::IgnoreCollision(*ball, *floor);
    // Ignoring a pair that is touching has to end it with an Exit in the next step, as with the
    // layers.
    Steps(1);
    EXPECT_EQ(Take(), Lines{"Ball CollisionExit Floor"});
    Physics::IgnoreCollision(*ball, *floor, false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(*ball, *floor));
}

} // namespace
} // namespace engine

/*
 * Times physics in two ways: single ray and sphere queries against a static scene, and whole ticks
 * with bodies moving in it. Each query is run both through engine::Physics and straight on the
 * Bullet world behind it, over the same props and the same 1,024 queries, so the difference is the
 * cost of the engine's layer. The step benchmarks add falling crates, walking limbs or fallen
 * fighters, mostly on top of that scene, and let things settle first where they want a steady
 * state. Fixed seeds keep the layouts repeatable.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kColliders = 1000;
// Shared by the engine and the raw Bullet benchmarks; a length set in only one of them would end
// the comparison.
constexpr float kRayLength = 20.0f;
constexpr float kCastRadius = 0.3f;

// 1,000 boxes and spheres scattered over a 100 m square in a few storeys, like a greybox map,
// and a fixed set of 20 m queries through it. The same world answers both our layer and raw Bullet.
struct Scene {
    // Declared first, so it exists before the constructor body creates objects and is destroyed
    // after the queries.
    engine::Runtime runtime;
    struct Query {
        glm::vec3 from, direction;
    };
    std::vector<Query> queries;

    // Props and queries draw from one generator in turn, so any added or removed draw for the
    // props also changes every query after it.
    Scene()
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-50.0f, 50.0f), height(0.0f, 6.0f), size(0.5f, 3.0f);
        for (int i = 0; i < kColliders; ++i) {
            engine::GameObject* object = engine::GameObject::Create("Prop");
            object->transform().SetPosition({across(random), height(random), across(random)});
            // Spreads the props over layers 0 to 3, apart from the layer 13 of the fighters'
            // limbs.
            object->SetLayer(i % 4);
            // Every third prop is a sphere, 334 of the 1,000. Halving the drawn size makes it a
            // diameter, so spheres span 0.5 to 3 just as box sides do.
            if (i % 3 == 0) object->AddComponent<engine::SphereCollider>()->SetRadius(size(random) * 0.5f);
            else object->AddComponent<engine::BoxCollider>()->SetSize({size(random), size(random), size(random)});
        }
        // One tick with all props in place, so that first-frame work is done before anything is
        // timed.
        runtime.Tick();
        std::normal_distribution<float> normal;
        for (int i = 0; i < 1024; ++i) {
            // Scaling y by 0.2 keeps most directions close to level, as sight lines and shots are.
            // Normalising comes last, so that kRayLength is the true length of the query.
            const glm::vec3 direction = glm::normalize(glm::vec3(normal(random), normal(random) * 0.2f, normal(random)));
            queries.push_back({{across(random), height(random), across(random)}, direction});
        }
    }
    // Gives the raw benchmarks Bullet's own world, the one that holds the props created above.
    btDiscreteDynamicsWorld& world() { return engine::PhysicsWorld::Get().dynamicsWorld(); }
};

// Copies the components one for one, with no change of axes or scale.
btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// Times the engine's raycast, including the filling of its RaycastHit.
void RaycastThroughPhysics(benchmark::State& state)
{
    Scene scene;
    std::size_t i = 0, hits = 0;
    engine::RaycastHit hit;
    for (auto _ : state) {
        // 1,024 is a power of two, so the mask wraps the index without a division: iteration 1024
        // uses query 0 again. Changing the number of queries means changing the mask too.
        const auto& query = scene.queries[i++ & 1023];
        hits += engine::Physics::Raycast(query.from, query.direction, hit, kRayLength) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Reported beside the speed so that the engine's and Bullet's answers can be compared as well;
    // it is the share of queries that struck something.
    state.counters["hit %"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(RaycastThroughPhysics);

// The counterpart of RaycastThroughPhysics, calling Bullet's rayTest directly.
void RaycastRawBullet(benchmark::State& state)
{
    Scene scene;
    btDiscreteDynamicsWorld& world = scene.world();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const auto& query = scene.queries[i++ & 1023];
        // Bullet takes two end points where the engine takes a direction and a length, so the end
        // is worked out as the start plus 20 units along the direction.
        const btVector3 from = Bt(query.from), to = Bt(query.from + query.direction * kRayLength);
        // Made anew for each ray, because it keeps the closest hit fraction found so far; a reused
        // one would ignore hits farther away than an earlier ray's.
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        world.rayTest(from, to, callback);
        hits += callback.hasHit() ? 1 : 0;
        benchmark::DoNotOptimize(callback.m_hitPointWorld);
    }
    state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["hit %"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(RaycastRawBullet);

// Times a swept sphere of radius 0.3 along the same queries the rays use.
void SphereCastThroughPhysics(benchmark::State& state)
{
    Scene scene;
    std::size_t i = 0, hits = 0;
    engine::RaycastHit hit;
    for (auto _ : state) {
        const auto& query = scene.queries[i++ & 1023];
        hits += engine::Physics::SphereCast(query.from, kCastRadius, query.direction, hit, kRayLength) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["casts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["hit %"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(SphereCastThroughPhysics);

// The counterpart of SphereCastThroughPhysics, using Bullet's convex sweep.
void SphereCastRawBullet(benchmark::State& state)
{
    Scene scene;
    btDiscreteDynamicsWorld& world = scene.world();
    // One shape serves all sweeps, since the sweep only reads it; the start and the end are given
    // by transforms.
    btSphereShape sphere(kCastRadius);
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const auto& query = scene.queries[i++ & 1023];
        const btVector3 from = Bt(query.from), to = Bt(query.from + query.direction * kRayLength);
        // A sphere looks the same from all sides, so both rotations are left at identity and only
        // the position moves.
        btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
        btCollisionWorld::ClosestConvexResultCallback callback(from, to);
        world.convexSweepTest(&sphere, start, end, callback, 0);
        hits += callback.hasHit() ? 1 : 0;
        benchmark::DoNotOptimize(callback.m_hitPointWorld);
    }
    state.counters["casts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["hit %"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(SphereCastRawBullet);

// A frame of a match: the 1,000 static props, a floor and 100 bodies tumbling on it, one physics step.
void StepWithHundredBodies(benchmark::State& state)
{
    Scene scene;
    engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    // Half the thickness of 1 below zero, which puts the floor's top at y = 0. Its 120 units reach
    // 60 each way, past the crates' range of 50.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({120, 1, 120});
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-50.0f, 50.0f);
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* crate = engine::GameObject::Create("Crate");
        // Starts above every prop: the highest centre is at 6 and the largest half size is 1.5, so
        // no top is higher than 7.5.
        crate->transform().SetPosition({across(random), 8.0f, across(random)});
        crate->AddComponent<engine::BoxCollider>();
        crate->AddComponent<engine::Rigidbody>();
    }
    for (int i = 0; i < 120; ++i) scene.runtime.Tick(); // let them land and settle into contacts
    for (auto _ : state) scene.runtime.Tick();
    // Counts ticks, so it reads as steps only while each tick makes one physics step.
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(StepWithHundredBodies);

// A frame of a horde: the 1,000 static props and characters walking through them, each carrying
// seven kinematic limbs that swing as they go, one physics step.
void StepWithWalkingLimbs(benchmark::State& state)
{
    Scene scene;
    engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
    std::mt19937 random(13);
    std::uniform_real_distribution<float> across(-45.0f, 45.0f);
    std::vector<engine::GameObject*> walkers;
    std::vector<engine::Transform*> limbs;
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject* walker = engine::GameObject::Create("Walker");
        walker->transform().SetPosition({across(random), 0.0f, across(random)});
        walkers.push_back(walker);
        for (int limb = 0; limb < 7; ++limb) {
            engine::GameObject* part = engine::GameObject::Create("Limb", &walker->transform());
            // Stacks the limbs 0.25 apart, from 0.3 up to 1.8. That equals the box height, so they
            // touch without overlapping until they swing.
            part->transform().SetLocalPosition({0.0f, 0.3f + 0.25f * static_cast<float>(limb), 0.0f});
            part->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.25f, 0.3f});
            // Kinematic bodies follow their transforms and are not moved by gravity or contacts,
            // so the loop below alone decides where the limbs go.
            part->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            limbs.push_back(&part->transform());
        }
    }
    int frame = 0;
    for (auto _ : state) {
        // An angle between -30 and 30 degrees that repeats about every 31 frames, as 2 pi / 0.2 is
        // 31.4. With a new value each frame, every limb has a new pose to pass to physics.
        const float swing = std::sin(static_cast<float>(++frame) * 0.2f) * 30.0f;
        // At 60 frames a second, 0.02 a frame is a walk of 1.2 units a second.
        for (engine::GameObject* walker : walkers) walker->transform().Translate({0.0f, 0.0f, 0.02f});
        for (engine::Transform* limb : limbs) limb->SetLocalEulerAngles({swing, 0.0f, 0.0f});
        scene.runtime.Tick();
    }
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(StepWithWalkingLimbs)->Arg(8)->Arg(30);

// The seven limbs of a fighter as loose bodies, standing where the fighter stood.
struct Limb {
    const char* name;
    glm::vec3 position;
    // Decides which collider the limb gets and how `size` is read.
    enum { Sphere, Box, Capsule } kind;
    glm::vec3 size; // box size; sphere and capsule: x radius, y height
};
constexpr Limb kLimbs[] = {
    {"Head", {0.0f, 1.68f, 0.05f}, Limb::Sphere, {0.15f, 0.0f, 0.0f}},
    {"Chest", {0.0f, 1.3f, 0.0f}, Limb::Box, {0.46f, 0.46f, 0.26f}},
    {"Hips", {0.0f, 0.98f, 0.0f}, Limb::Box, {0.38f, 0.22f, 0.24f}},
    {"ArmL", {-0.32f, 1.3f, 0.15f}, Limb::Capsule, {0.07f, 0.65f, 0.0f}},
    {"ArmR", {0.32f, 1.3f, 0.15f}, Limb::Capsule, {0.07f, 0.65f, 0.0f}},
    {"LegL", {-0.12f, 0.45f, 0.0f}, Limb::Capsule, {0.09f, 0.9f, 0.0f}},
    {"LegR", {0.12f, 0.45f, 0.0f}, Limb::Capsule, {0.09f, 0.9f, 0.0f}},
};

// Creates a bare root with one body per entry of kLimbs and returns the limbs' transforms in that
// order. No joints tie the limbs together, so with `kinematic` false each falls by itself, while
// with true they go where the root and the caller move them.
std::vector<engine::Transform*> AddFighter(const glm::vec3& at, bool kinematic)
{
    engine::GameObject* fighter = engine::GameObject::Create("Fighter");
    fighter->transform().SetPosition(at);
    std::vector<engine::Transform*> limbs;
    for (const Limb& limb : kLimbs) {
        engine::GameObject* part = engine::GameObject::Create(limb.name, &fighter->transform());
        part->SetLayer(13);
        part->transform().SetLocalPosition(limb.position);
        if (limb.kind == Limb::Sphere) {
            part->AddComponent<engine::SphereCollider>()->SetRadius(limb.size.x);
        } else if (limb.kind == Limb::Box) {
            part->AddComponent<engine::BoxCollider>()->SetSize(limb.size);
        } else {
            // Takes every kind that is neither sphere nor box, so a new kind would need a branch
            // of its own before this one.
            auto* capsule = part->AddComponent<engine::CapsuleCollider>();
            capsule->SetRadius(limb.size.x);
            capsule->SetHeight(limb.size.y);
        }
        auto* body = part->AddComponent<engine::Rigidbody>();
        body->SetMass(5.0f);
        body->SetIsKinematic(kinematic);
        limbs.push_back(&part->transform());
    }
    return limbs;
}

// A battle's late phase: corpses that fell as loose limbs a while ago lie about a floor among the
// level's props while fighters walk past them, one physics step.
void StepWithCorpsesAndFighters(benchmark::State& state)
{
    Scene scene;
    engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({120, 1, 120});
    std::mt19937 random(17);
    std::uniform_real_distribution<float> across(-45.0f, 45.0f);
    // With the arguments 20 and 8 there are 140 loose limbs from the corpses and 56 kinematic ones
    // from the fighters.
    for (int i = 0; i < state.range(0); ++i) AddFighter({across(random), 0.0f, across(random)}, false);
    std::vector<engine::Transform*> walkers, limbs;
    for (int i = 0; i < state.range(1); ++i) {
        const std::vector<engine::Transform*> fighter = AddFighter({across(random), 0.0f, across(random)}, true);
        // AddFighter returns only limbs, so the root to walk with is reached as the parent of the
        // first one.
        walkers.push_back(fighter.front()->parent());
        limbs.insert(limbs.end(), fighter.begin(), fighter.end());
    }
    for (int i = 0; i < 600; ++i) scene.runtime.Tick(); // ten seconds for the corpses to fall and settle
    int frame = 0;
    for (auto _ : state) {
        const float swing = std::sin(static_cast<float>(++frame) * 0.2f) * 30.0f;
        for (engine::Transform* walker : walkers) walker->Translate({0.0f, 0.0f, 0.02f});
        for (engine::Transform* limb : limbs) limb->SetLocalEulerAngles({swing, 0.0f, 0.0f});
        scene.runtime.Tick();
    }
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(StepWithCorpsesAndFighters)->Args({20, 8});

// The blow that fells a squad: eight fighters' limbs tumbling onto a floor strewn with crates, from
// the moment they fall apart until they lie still three seconds later, when contacts are made and
// solved the most. Each iteration drops them anew.
void StepWhileCorpsesFall(benchmark::State& state)
{
    // The same 0.02 is passed to Tick below, so that each tick advances by one fixed step.
    engine::Time::SetFixedDeltaTime(0.02f);
    std::size_t steps = 0;
    for (auto _ : state) {
        // Building the scene is not timed; the clock runs only for the 150 ticks of the fall.
        state.PauseTiming();
        {
            engine::Runtime runtime;
            engine::GameObject* floor = engine::GameObject::Create("Floor");
            floor->transform().SetPosition({0, -0.5f, 0});
            floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
            // Seeded inside the loop, so each iteration drops the same fighters onto the same
            // crates.
            std::mt19937 random(19);
            std::uniform_real_distribution<float> across(-6.0f, 6.0f), push(-2.0f, 2.0f);
            for (int i = 0; i < 12; ++i) {
                engine::GameObject* crate = engine::GameObject::Create("Crate");
                crate->transform().SetPosition({across(random), 0.4f, across(random)});
                crate->AddComponent<engine::BoxCollider>()->SetSize({1.2f, 0.8f, 1.2f});
            }
            for (int i = 0; i < 8; ++i) {
                // One push shared by all limbs of a fighter, so they fly off together; each limb
                // adds a quarter-size push of its own, which brings a sideways speed to at most 2
                // + 0.5 = 2.5 along an axis.
                const glm::vec3 blow(push(random), 0.0f, push(random));
                for (engine::Transform* limb : AddFighter({across(random), 0.0f, across(random)}, false)) {
                    auto* body = limb->gameObject().GetComponent<engine::Rigidbody>();
                    body->SetVelocity(blow + glm::vec3(push(random), push(random), push(random)) * 0.25f);
                    body->SetAngularVelocity({push(random), push(random), push(random)});
                }
            }
            // A tick of zero length does the first-frame work before the clock starts, without
            // moving time on.
            runtime.Tick(0.0f);
            state.ResumeTiming();
            for (int i = 0; i < 150; ++i) runtime.Tick(0.02f);
            steps += 150;
            // Stops the clock before the block ends, because the Runtime and all its bodies are
            // destroyed at the closing brace.
            state.PauseTiming();
        }
        // The library expects the timer to be running when an iteration ends, and the next one
        // begins by pausing it.
        state.ResumeTiming();
    }
    // The total over all iterations, 150 for each, divided by the timed part alone.
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(StepWhileCorpsesFall)->Unit(benchmark::kMillisecond);

} // namespace

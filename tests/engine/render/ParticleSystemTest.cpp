/*
 * Drives particle systems through a headless Runtime in steps of a sixtieth of a second and checks
 * what is alive afterwards. The fixture seeds the shared random generator and builds a system that
 * emits nothing by itself; a test then sets the few fields it is about, runs frames or calls Emit,
 * and reads the result through particleCount or a copied particle list. Expected values follow
 * from counting frames, so they hold only while a frame keeps its fixed length. The Runtime, the
 * random generator and Application::isBatchMode are shared state, which is why tests that repeat a
 * run reseed, destroy their system and put the mode back.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Length of one simulated frame in seconds. Expected velocities, positions and lifetimes are
// worked out from it, while frame counts in the tests take sixty of them to make a second.
constexpr float kFrame = Runtime::kHeadlessFrameTime;

class ParticleSystemTest : public ::testing::Test {
protected:
    // The seed is set in the constructor body, after the runtime member has been built, so nothing
    // done while building it can shift the numbers a test draws.
    ParticleSystemTest() { Random::InitState(7); }

    // A system that emits only what a test asks for, with particles that outlive the test.
    ParticleSystem& MakeSystem(const char* name = "Sparks", Transform* parent = nullptr)
    {
        GameObject* object = GameObject::Create(name, parent);
        // Kept inactive while the component is added and set up, so the system wakes with the
        // values below and not with its defaults. Switching it on at the end is what starts it
        // playing.
        object->SetActive(false);
        auto* system = object->AddComponent<ParticleSystem>();
        system->main.startLifetime = 100.0f;
        // As long as the lifetime, so no test that leaves it alone reaches the end of a cycle.
        system->main.duration = 100.0f;
        system->emission.rateOverTime = 0.0f;
        object->SetActive(true);
        return *system;
    }

    Runtime runtime;
};

TEST_F(ParticleSystemTest, TheSteadyRateEmitsRateTimesTimeWithinOneParticle)
{
    // At 60 frames a second these rates come to 1/6, 3/4 and 4 particles a frame. The first two
    // pass only if the fraction left over from one frame is carried into the next; rounding per
    // frame would give 0 or 60 a second.
    for (float rate : {10.0f, 45.0f, 240.0f}) {
        SCOPED_TRACE(rate);
        ParticleSystem& system = MakeSystem();
        system.emission.rateOverTime = rate;
        for (int second = 1; second <= 3; ++second) {
            runtime.RunFrames(60);
            // The count is a whole number while time is summed in floats, so a birth due right at
            // the second may fall in the frame before or after it.
            EXPECT_NEAR(system.particleCount(), rate * static_cast<float>(second), 1.0f);
        }
        // Removed at once, so that the system of one rate does not go on emitting beside the next.
        Object::DestroyImmediate(&system.gameObject());
    }
}

TEST_F(ParticleSystemTest, ASystemThatDoesNotLoopEmitsForItsDurationAndStopsOnceItsParticlesDie)
{
    ParticleSystem& system = MakeSystem();
    system.main.loop = false;
    system.main.duration = 1.0f;
    system.main.startLifetime = 0.5f;
    system.emission.rateOverTime = 30.0f;

    // Frame 59 ends just before the duration of 1 s and frame 61 just after it. Frame 60 ends on
    // the boundary itself, where float rounding could decide either way, so it is not checked.
    runtime.RunFrames(59);
    EXPECT_TRUE(system.isEmitting());
    runtime.RunFrames(2);
    EXPECT_FALSE(system.isEmitting());
    EXPECT_TRUE(system.isPlaying()) << "the last particles still live";
    EXPECT_GT(system.particleCount(), 0);
    // Now 92 frames, about 1.53 s. A particle born at the very end of the duration lives until 1.5
    // s, so even the youngest has died.
    runtime.RunFrames(31);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.isPlaying());
    EXPECT_TRUE(system.isStopped());
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesForEachRepeatAndEachLoop)
{
    ParticleSystem& system = MakeSystem();
    system.main.duration = 1.0f;
    // The values are time, count, number of firings and the interval between them: the second
    // burst gives 30 particles at 0.51 s and 30 more at 0.76 s.
    system.emission.bursts = {{0.0f, 5, 1, 0.01f}, {0.51f, 30, 2, 0.25f}};

    // Frame n covers n-1 to n sixtieths of a second: the burst at 0.51 s falls in frame 31, its
    // repeat at 0.76 s in frame 46; the second cycle starts at 1 s, between frames 60 and 61.
    const struct {
        // Frames are counted from the start and counts are running totals, as nothing dies within
        // the test: 5 at the start, 35 after frame 31, 65 after frame 46, then 5 more from the
        // second cycle, 30 at frame 91 and 30 at frame 106, which makes 130.
        int frame;
        int count;
    } expected[] = {{1, 5}, {30, 5}, {31, 35}, {45, 35}, {46, 65}, {59, 65}, {62, 70}, {90, 70}, {91, 100}, {106, 130}};
    int frame = 0;
    for (const auto& step : expected) {
        // Runs only the frames still missing since the previous row, so the rows must stay in
        // rising order.
        runtime.RunFrames(step.frame - frame);
        frame = step.frame;
        EXPECT_EQ(system.particleCount(), step.count) << "after frame " << frame;
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime)
{
    ParticleSystem& system = MakeSystem();
    system.main.startLifetime = 0.5f;
    system.Emit(5);
    runtime.RunFrames(10);
    // A particle takes its lifetime at birth, so the new value applies to the next three and
    // leaves the first five at half a second.
    system.main.startLifetime = 1.0f;
    system.Emit(3);
    std::vector<Particle> particles;
    system.GetParticles(particles);
    EXPECT_NEAR(particles.front().remainingLifetime, 0.5f - 10 * kFrame, 1e-4f);
    // Exact, because no frame has run since these were emitted. It also relies on new particles
    // being added at the back of the list.
    EXPECT_EQ(particles.back().remainingLifetime, 1.0f);

    runtime.RunFrames(19); // 29 frames for the first five: just short of half a second
    EXPECT_EQ(system.particleCount(), 8);
    // 31 frames for the first five, just past half a second; the other three are only 21 frames
    // old.
    runtime.RunFrames(2);
    EXPECT_EQ(system.particleCount(), 3);
    runtime.RunFrames(60);
    EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemTest, EmitWorksWhetherPlayingOrNotUpToMaxParticles)
{
    ParticleSystem& system = MakeSystem();
    // MakeSystem returns a playing system, so it has to be stopped to show that Emit neither needs
    // nor starts playback.
    system.Stop();
    system.main.maxParticles = 10;
    system.Emit(4);
    EXPECT_EQ(system.particleCount(), 4);
    EXPECT_FALSE(system.isPlaying());
    // 4 living and 20 asked for would make 24; the request is cut to the 6 that still fit and not
    // refused as a whole.
    system.Emit(20);
    EXPECT_EQ(system.particleCount(), 10);

    system.Play();
    // Ten births a frame, 50 over the five frames, while the system is already full.
    system.emission.rateOverTime = 600.0f;
    runtime.RunFrames(5);
    EXPECT_EQ(system.particleCount(), 10) << "the steady rate is held to the cap too";
}

TEST_F(ParticleSystemTest, SetParticlesReplacesTheLiveSetAndTheyMoveUnderGravity)
{
    ParticleSystem& system = MakeSystem();
    system.main.gravityModifier = 2.0f;
    // One less than the number of particles passed to SetParticles below, so the third is left
    // out.
    system.main.maxParticles = 2;
    Particle still;
    still.position = Vector3(1, 2, 3);
    still.remainingLifetime = 1.0f;
    Particle moving = still;
    moving.velocity = Vector3(6, 0, 0);
    Particle dropped = still;
    system.SetParticles({still, moving, dropped});
    ASSERT_EQ(system.particleCount(), 2) << "held to maxParticles";

    runtime.Tick();
    std::vector<Particle> particles;
    ASSERT_EQ(system.GetParticles(particles), 2);
    // Speed gained in one frame from rest. The position check below expects this new speed to be
    // used in the same frame: gravity is applied before the move. In the other order the height
    // would still be 2 after the first tick.
    const float fall = ParticleSystem::kGravity * 2.0f * kFrame;
    EXPECT_NEAR(particles[0].velocity.y, fall, 1e-5f);
    EXPECT_NEAR(particles[0].position.y, 2.0f + fall * kFrame, 1e-5f);
    EXPECT_NEAR(particles[1].position.x, 1.0f + 6.0f * kFrame, 1e-5f);
    EXPECT_NEAR(particles[1].remainingLifetime, 1.0f - kFrame, 1e-6f);

    // Editing the copy changes nothing in the system until SetParticles hands it back. The
    // particle without life is accepted there and removed by the next tick, which moves the second
    // one up to index 0.
    particles[0].remainingLifetime = 0.0f;
    particles[1].position = Vector3(-5, 0, 0);
    system.SetParticles(particles);
    runtime.Tick();
    ASSERT_EQ(system.GetParticles(particles), 1) << "a particle set with no life left dies";
    EXPECT_NEAR(particles[0].position.x, -5.0f + 6.0f * kFrame, 1e-5f);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles)
{
    // One complete run from a fresh seed and a fresh system. The generator is shared, so without
    // reseeding the second run would continue where the first left off.
    const auto run = [&](std::uint64_t seed) {
        Random::InitState(seed);
        ParticleSystem& system = MakeSystem();
        system.main.gravityModifier = 1.0f;
        system.shape.shapeType = ParticleSystemShapeType::Sphere;
        system.emission.rateOverTime = 50.0f;
        system.emission.bursts = {{0.1f, 10, 1, 0.01f}};
        runtime.RunFrames(40);
        std::vector<Particle> particles;
        system.GetParticles(particles);
        Object::DestroyImmediate(&system.gameObject());
        std::vector<float> numbers;
        for (const Particle& particle : particles)
            numbers.insert(numbers.end(), {particle.position.x, particle.position.y, particle.position.z, particle.velocity.x});
        return numbers;
    };
    const std::vector<float> first = run(42);
    // Four floats a particle, so more than 40 means more than the 10 burst particles. About 33
    // steady births in 40 frames come on top, which keeps the comparisons below from passing on
    // empty lists.
    EXPECT_GT(first.size(), 40u);
    EXPECT_EQ(run(42), first);
    EXPECT_NE(run(43), first);
}

TEST_F(ParticleSystemTest, InBatchModeParticlesLiveAndDieAsWhenDrawnButStandWhereTheyWereBorn)
{
    // What one run leaves behind. nextRandom is drawn right after it, so it matches between two
    // runs only if both left the generator in the same state.
    struct Run {
        std::vector<Particle> particles;
        float nextRandom = 0.0f;
    };
    const auto run = [&](bool batch) {
        Application::isBatchMode = batch;
        Random::InitState(5);
        ParticleSystem& system = MakeSystem();
        system.main.gravityModifier = 1.0f;
        // 18 frames, well inside the 40 that are run, so deaths are compared as well as births.
        // The burst from 0.1 s is gone by the end and about 15 steady particles remain.
        system.main.startLifetime = 0.3f;
        system.main.startSpeed = 2.0f;
        system.shape.shapeType = ParticleSystemShapeType::Sphere;
        system.emission.rateOverTime = 50.0f;
        system.emission.bursts = {{0.1f, 10, 1, 0.01f}};
        runtime.RunFrames(40);
        Run result;
        system.GetParticles(result.particles);
        result.nextRandom = Random::value();
        Object::DestroyImmediate(&system.gameObject());
        // The flag is global and would otherwise carry over into later tests.
        Application::isBatchMode = false;
        return result;
    };
    const Run drawn = run(false);
    const Run batch = run(true);
    // Stops here if there is too little to compare; the next assertion then makes indexing both
    // lists by one counter valid.
    ASSERT_GT(drawn.particles.size(), 5u);
    ASSERT_EQ(batch.particles.size(), drawn.particles.size());
    EXPECT_EQ(batch.nextRandom, drawn.nextRandom) << "births draw the same random numbers";
    int moved = 0;
    for (std::size_t i = 0; i < drawn.particles.size(); ++i) {
        const Particle& seen = drawn.particles[i];
        const Particle& unseen = batch.particles[i];
        EXPECT_EQ(unseen.remainingLifetime, seen.remainingLifetime) << i;
        EXPECT_EQ(unseen.startLifetime, seen.startLifetime) << i;
        if (unseen.position != seen.position) ++moved;
    }
    // Counted over the whole list rather than asserted for each particle, since one born in the
    // last frame may have hardly moved.
    EXPECT_GT(moved, 0) << "drawn particles fly on; unseen ones are not moved";
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticlesInTheSystemsSpace)
{
    struct Case {
        const char* label;
        ParticleSystemShapeType type;
        float angle, radius;
        Vector3 scale;
    };
    const Case cases[] = {
        {"cone", ParticleSystemShapeType::Cone, 30.0f, 2.0f, {1, 1, 1}},
        {"sphere", ParticleSystemShapeType::Sphere, 0.0f, 3.0f, {1, 1, 1}},
        {"box", ParticleSystemShapeType::Box, 0.0f, 0.0f, {2, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ParticleSystem& system = MakeSystem();
        system.main.startSpeed = 2.0f;
        system.shape.shapeType = c.type;
        system.shape.angle = c.angle;
        system.shape.radius = c.radius;
        system.shape.scale = c.scale;
        // No frame is run after this, so positions and velocities are read as they were at birth.
        // The object keeps its initial transform.
        system.Emit(200);
        std::vector<Particle> particles;
        system.GetParticles(particles);
        for (const Particle& particle : particles) {
            EXPECT_NEAR(particle.velocity.magnitude(), 2.0f, 1e-4f);
            const Vector3 direction = particle.velocity.normalized();
            // A cone starts on a flat disc at z = 0 and aims within its angle of forward. A sphere
            // starts inside its radius and aims away from the centre. A box starts within half its
            // scale on each axis, so 1, 2 and 3 here, and aims straight along z.
            switch (c.type) {
            case ParticleSystemShapeType::Cone:
                EXPECT_NEAR(particle.position.z, 0.0f, 1e-6f);
                EXPECT_LE(Vector2(particle.position.x, particle.position.y).magnitude(), c.radius + 1e-4f);
                EXPECT_LE(Vector3::Angle(direction, Vector3::forward), c.angle + 1e-2f);
                break;
            case ParticleSystemShapeType::Sphere:
                EXPECT_LE(particle.position.magnitude(), c.radius + 1e-4f);
                EXPECT_NEAR(Vector3::Dot(direction, particle.position.normalized()), 1.0f, 1e-3f) << "outwards";
                break;
            case ParticleSystemShapeType::Box:
                for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::fabs(particle.position[axis]), c.scale[axis] / 2 + 1e-4f);
                EXPECT_NEAR(direction.z, 1.0f, 1e-5f);
                break;
            }
        }
        Object::DestroyImmediate(&system.gameObject());
    }
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayPutWhenTheSystemMovesAndLocalOnesGoAlong)
{
    for (auto space : {ParticleSystemSimulationSpace::World, ParticleSystemSimulationSpace::Local}) {
        const bool world = space == ParticleSystemSimulationSpace::World;
        SCOPED_TRACE(world ? "world" : "local");
        ParticleSystem& system = MakeSystem();
        system.main.simulationSpace = space;
        system.main.startSpeed = 0.0f;
        // Without a shape the particle starts exactly at the system's origin and goes along its
        // forward, which allows the exact position check.
        system.shape.enabled = false;
        system.transform().SetPosition({5, 0, 0});
        // A quarter turn about y carries forward from +z to +x. The world particle therefore has
        // its speed on x, while the local one keeps it on z.
        system.transform().SetEulerAngles({0, 90, 0});
        system.main.startSpeed = 1.0f;
        system.Emit(1);
        std::vector<Particle> particles;
        system.GetParticles(particles);
        // Kept in the simulation space: a world particle starts at the system, going its forward.
        EXPECT_EQ(particles[0].position, world ? Vector3(5, 0, 0) : Vector3::zero);
        EXPECT_NEAR(particles[0].velocity.x, world ? 1.0f : 0.0f, 1e-5f);
        EXPECT_NEAR(particles[0].velocity.z, world ? 0.0f : 1.0f, 1e-5f);
        Object::DestroyImmediate(&system.gameObject());
    }
}

TEST_F(ParticleSystemTest, ColourAndSizeChangeOverALifetime)
{
    ParticleSystem& system = MakeSystem();
    system.main.startLifetime = 1.0f;
    system.main.startSize = 2.0f;
    system.main.startColor = Color(1, 1, 1, 1);
    // The values are enabled, start and end. Halfway through the one second of life, after 30
    // frames, the colour is (0.5, 0, 0.5, 0.5) and the size is 2 * 0.75 = 1.5.
    system.colorOverLifetime = {true, Color(1, 0, 0, 1), Color(0, 0, 1, 0)};
    system.sizeOverLifetime = {true, 1.0f, 0.5f};
    system.Emit(1);
    std::vector<Particle> particles;
    system.GetParticles(particles);
    // Holds before the first frame: Emit already gives the particle the colour of the start of its
    // life.
    EXPECT_EQ(particles[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(particles[0].size, 2.0f);
    runtime.RunFrames(30);
    system.GetParticles(particles);
    EXPECT_NEAR(particles[0].color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(particles[0].color.b, 0.5f, 1e-3f);
    EXPECT_NEAR(particles[0].color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(particles[0].size, 1.5f, 1e-3f);
    // The modules write to size and leave startSize alone, so the value of each frame is worked
    // out afresh and does not build up.
    EXPECT_EQ(particles[0].startSize, 2.0f);

    // Turned off, the modules leave particles with their start colour and size again.
    system.colorOverLifetime.enabled = false;
    system.sizeOverLifetime.enabled = false;
    runtime.Tick();
    system.GetParticles(particles);
    EXPECT_EQ(particles[0].color, Color(1, 1, 1, 1));
    EXPECT_EQ(particles[0].size, 2.0f);
}

TEST_F(ParticleSystemTest, StopPauseAndClearControlEmissionAndTheLiveParticles)
{
    ParticleSystem& parent = MakeSystem("Explosion");
    ParticleSystem& child = MakeSystem("Smoke", &parent.transform());
    // One birth a frame, so the counts below can be read as frames spent emitting.
    for (ParticleSystem* system : {&parent, &child}) system->emission.rateOverTime = 60.0f;
    runtime.RunFrames(10);
    ASSERT_EQ(child.particleCount(), 10);

    // Pause, Play and Stop reach the child systems too unless told otherwise, which is why the
    // child is the one inspected.
    parent.Pause();
    std::vector<Particle> before, after;
    child.GetParticles(before);
    runtime.RunFrames(10);
    child.GetParticles(after);
    EXPECT_TRUE(child.isPaused());
    EXPECT_FALSE(child.isPlaying());
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.back().remainingLifetime, before.back().remainingLifetime) << "paused particles stand still";

    // Play goes on from the pause: 10 earlier particles and 10 new ones. A restart would have
    // shown 10.
    parent.Play();
    runtime.RunFrames(10);
    EXPECT_EQ(child.particleCount(), 20);

    parent.Stop(false);
    runtime.RunFrames(10);
    EXPECT_EQ(parent.particleCount(), 20) << "stopped: no new particles, the live ones stay";
    EXPECT_FALSE(parent.isEmitting());
    EXPECT_EQ(child.particleCount(), 30) << "only the parent was stopped";

    // The parent has already stopped but still holds its 20 particles; this call clears them and
    // stops and clears the child as well.
    parent.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(parent.particleCount() + child.particleCount(), 0);
    EXPECT_TRUE(child.isStopped());

    parent.Play();
    runtime.RunFrames(10);
    // False limits the clearing to the parent, so the child keeps the 10 particles it has emitted
    // since Play.
    parent.Clear(false);
    EXPECT_EQ(parent.particleCount(), 0);
    EXPECT_EQ(child.particleCount(), 10);
    EXPECT_TRUE(parent.isPlaying()) << "clearing does not stop";
}

TEST_F(ParticleSystemTest, AnInactiveSystemStandsStill)
{
    ParticleSystem& system = MakeSystem();
    system.emission.rateOverTime = 60.0f;
    runtime.RunFrames(5);
    system.gameObject().SetActive(false);
    runtime.RunFrames(5);
    EXPECT_EQ(system.particleCount(), 5);
    system.gameObject().SetActive(true);
    runtime.RunFrames(5);
    // 5 from before and 5 from after. The inactive frames are not made up for, which would give
    // 15, and waking again does not clear the living particles.
    EXPECT_EQ(system.particleCount(), 10);
}

} // namespace
} // namespace engine

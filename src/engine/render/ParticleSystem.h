#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/render/Particle.h"

#include <vector>

namespace engine {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Cone, Sphere, Box };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

// Sparks, smoke, blood and muzzle flashes, simulated headless once a frame in scaled time (after
// Update and the routines) with the engine's Random, so that a seed gives the same particles
// every run.
//
// A play runs `duration` seconds of emission: a steady rate plus bursts at set times, started
// over each cycle when it loops. A frame emits what falls in its stretch of the cycle, from its
// start up to but not including its end; particles born in a frame first move in the next. Particles are born from the shape, live startLifetime seconds
// under gravity scaled by gravityModifier, and take their colour and size over their life from
// the over-lifetime modules. Particles alive after Stop go on to the end of their lives; Pause
// freezes everything until the next Play. A system that is not active and enabled stands still.
// In batch mode, where nothing is drawn, particles only age: they are born (drawing the same
// random numbers), live and die as always, but neither move nor change their look.
class ParticleSystem : public Behaviour {
public:
    static constexpr float kGravity = -9.81f; // metres per second squared, along world -Y

    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        Color startColor = Color::white;
        float gravityModifier = 0.0f;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        int maxParticles = 1000;
        bool playOnAwake = true;

        static void Describe(FieldList<MainModule> fields);
    };

    // `count` particles at `time` seconds into each cycle, repeated cycleCount times (0: for the
    // rest of the cycle) every repeatInterval seconds.
    struct Burst {
        float time = 0.0f;
        int count = 30;
        int cycleCount = 1;
        float repeatInterval = 0.01f;

        static void Describe(FieldList<Burst> fields);
    };

    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f; // particles per second
        std::vector<Burst> bursts;

        static void Describe(FieldList<EmissionModule> fields);
    };

    // Where particles start and which way they go, in the system's own space: a cone opening along
    // +Z from a disc of `radius` with a half angle of `angle` degrees, out of a sphere of `radius`,
    // or along +Z from a box of `scale`. With the module off, particles start at the centre going +Z.
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25.0f;
        float radius = 1.0f;
        Vector3 scale{1.0f, 1.0f, 1.0f};

        static void Describe(FieldList<ShapeModule> fields);
    };

    // Multiplies the start colour from startColor at birth to endColor at death.
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Color startColor = Color::white;
        Color endColor = Color::white;

        static void Describe(FieldList<ColorOverLifetimeModule> fields);
    };

    // Multiplies the start size from startMultiplier at birth to endMultiplier at death.
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float startMultiplier = 1.0f;
        float endMultiplier = 0.0f;

        static void Describe(FieldList<SizeOverLifetimeModule> fields);
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;

    // Starts a play from the beginning of the cycle, or resumes a paused one. Each of these acts on
    // the systems below this one's object too when withChildren is set.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits at once, playing or not, up to maxParticles.
    void Emit(int count);
    // Advances the system by `deltaTime` seconds; the engine calls it every frame.
    void Simulate(float deltaTime);

    // From Play until Stop, or for a system that does not loop until its duration is over and its
    // last particle has died; not while paused.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Copies the live particles into `out` and returns how many there are.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles with the first `count` of `particles` (all of them when count is
    // negative), up to maxParticles; those with no lifetime left die at the next step.
    void SetParticles(const std::vector<Particle>& particles, int count = -1);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<ParticleSystem> fields);

private:
    std::vector<ParticleSystem*> Family(bool withChildren);
    void Restart();
    void Advance(float deltaTime);
    void EmitOver(float from, float to, float seconds);
    void Spawn();
    void ApplyOverLifetime(Particle& particle) const;
    // Content may hold any numbers; the simulation needs sane ones.
    void ClampSettings();

    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f; // fraction of a particle owed by the steady rate
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
};

} // namespace engine

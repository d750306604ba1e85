/*
 * Runs particle effects: decides when particles are born, ages and moves them, and drops the dead.
 * Play sets the state flags; each Simulate call first updates the living, then lets Advance walk
 * the emission clock. Advance hands stretches of the cycle to EmitOver, which turns the rate and
 * bursts into Emit calls, and Emit has Spawn place each particle. The arithmetic relies on the
 * limits that ClampSettings applies in Awake.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/data/FieldCodec.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace engine {

template <>
struct EnumNames<ParticleSystemSimulationSpace> {
    static constexpr std::array names{"Local", "World"};
};

template <>
struct EnumNames<ParticleSystemShapeType> {
    static constexpr std::array names{"Cone", "Sphere", "Box"};
};

namespace {
// Below the int limit of 2147483647, so a float capped here can be cast to int.
constexpr float kMaxCount = 1e9f;
} // namespace

// A paused play resumes where it was; a system paused while stopped starts afresh. One already
// playing is left alone, even when its emission has ended and only its last particles remain.
void ParticleSystem::Play(bool withChildren)
{
    for (ParticleSystem* system : Family(withChildren)) {
        if (system->paused_) {
            system->paused_ = false;
            if (system->playing_) continue;
        }
        if (!system->playing_) system->Restart();
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior)
{
    for (ParticleSystem* system : Family(withChildren)) {
        system->playing_ = false;
        system->emitting_ = false;
        // The pause is lifted too, or particles left alive would stay frozen.
        system->paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) system->particles_.clear();
    }
}

void ParticleSystem::Pause(bool withChildren)
{
    for (ParticleSystem* system : Family(withChildren)) system->paused_ = true;
}

void ParticleSystem::Clear(bool withChildren)
{
    for (ParticleSystem* system : Family(withChildren)) system->particles_.clear();
}

void ParticleSystem::Emit(int count)
{
    // Room is held at 0 in case maxParticles was lowered below the live count. With 990 of 1000
    // alive, a burst of 30 makes 10 and the other 20 are dropped.
    const int room = std::max(main.maxParticles - particleCount(), 0);
    for (int i = std::min(count, room); i > 0; --i) Spawn();
}

void ParticleSystem::Simulate(float deltaTime)
{
    // The negated test refuses a NaN step as well as zero and negative ones.
    if (paused_ || !(deltaTime > 0.0f)) return;
    // Most effects in a scene wait, played out, for their next play: nothing of them moves.
    if (!playing_ && particles_.empty()) return;

    // Where nothing is drawn, what the particles look like and where they are is seen by no one.
    const bool seen = !Application::isBatchMode;
    glm::vec3 gain(0.0f);
    if (seen) {
        Vector3 gravity(0.0f, kGravity * main.gravityModifier, 0.0f);
        // Local particles move along the system's own axes, so the world's downward pull is turned
        // into them; otherwise tilting the system would tilt its gravity.
        if (main.simulationSpace == ParticleSystemSimulationSpace::Local && main.gravityModifier != 0.0f)
            gravity = transform().InverseTransformDirection(gravity);
        gain = gravity * deltaTime;
    }
    // One pass that ages, moves and packs the survivors, keeping them in order of birth.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& particle = particles_[i];
        particle.remainingLifetime -= deltaTime;
        if (particle.remainingLifetime <= 0.0f) continue;
        if (seen) {
            particle.velocity += gain;
            particle.position += particle.velocity * deltaTime;
            ApplyOverLifetime(particle);
        }
        // If the second of three dies, the third moves to slot 1 and the list shrinks to 2.
        if (kept != i) particles_[kept] = particle;
        ++kept;
    }
    particles_.resize(kept);

    // Emission follows the pass above, so newborns are not aged in the step that made them and can
    // take the room the dead have just left.
    if (playing_ && emitting_) Advance(deltaTime);
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const
{
    out = particles_;
    return particleCount();
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int count)
{
    // A negative count is caught before the cast, which would turn it into a huge size. 50
    // particles with count 80 and maxParticles 40 keep 40.
    std::size_t kept = count < 0 ? particles.size() : std::min(particles.size(), static_cast<std::size_t>(count));
    kept = std::min(kept, static_cast<std::size_t>(std::max(main.maxParticles, 0)));
    particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(kept));
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren)
{
    if (!withChildren) return {this};
    return GetComponentsInChildren<ParticleSystem>(true);
}

// Particles from an earlier play are not cleared; they live on beside the new ones.
void ParticleSystem::Restart()
{
    playing_ = true;
    emitting_ = true;
    paused_ = false;
    time_ = 0.0f;
    emitDebt_ = 0.0f;
}

void ParticleSystem::Advance(float deltaTime)
{
    float remaining = deltaTime;
    while (remaining > 0.0f && emitting_) {
        // Steps end exactly on the cycle's end, so that a loop starts over at 0 and no burst time
        // is skipped or seen twice.
        const bool reachesEnd = remaining >= main.duration - time_;
        // With duration 5, time_ 4.9 and 0.3 s remaining, the first step covers 4.9 to 5; a
        // looping system then runs 0 to 0.2, while one that does not loop drops the rest.
        const float to = reachesEnd ? main.duration : time_ + remaining;
        const float step = reachesEnd ? main.duration - time_ : remaining;
        if (emission.enabled) EmitOver(time_, to, step);
        remaining -= step;
        time_ = to;
        if (reachesEnd) {
            if (main.loop)
                time_ = 0.0f;
            else
                emitting_ = false;
        }
    }
}

void ParticleSystem::EmitOver(float from, float to, float seconds)
{
    // At 10 a second and frames of 0.016 s each call adds 0.16; the seventh reaches 1.12, emits
    // one particle and carries 0.12 over. Without the carry, floor would give 0 every frame.
    emitDebt_ += emission.rateOverTime * seconds;
    const float whole = std::floor(emitDebt_);
    emitDebt_ -= whole;
    // Held below what an int takes: a content rate may be absurd, and Emit caps it anyway.
    Emit(static_cast<int>(std::min(whole, kMaxCount)));

    for (const Burst& burst : emission.bursts) {
        // The first repeat that may fall in [from, to); the exact test below settles rounding.
        int repeat = static_cast<int>(std::clamp(std::floor((from - burst.time) / burst.repeatInterval), 0.0f, kMaxCount));
        // With time 0.5, interval 0.2 and from 1.0, counting starts at repeat 2, whose time 0.9 is
        // passed over; repeat 3, at 1.1, fires if `to` is later.
        for (;; ++repeat) {
            if (burst.cycleCount > 0 && repeat >= burst.cycleCount) break;
            const float at = burst.time + static_cast<float>(repeat) * burst.repeatInterval;
            if (at >= to || at >= main.duration) break;
            if (at >= from) Emit(burst.count);
        }
    }
}

// Does not check maxParticles itself, so new particles should go through Emit.
void ParticleSystem::Spawn()
{
    Vector3 position = Vector3::zero;
    Vector3 direction = Vector3::forward;
    if (shape.enabled) {
        switch (shape.shapeType) {
        case ParticleSystemShapeType::Cone: {
            // Uniform over the disc; the spread grows with the distance from the centre.
            const float distance = std::sqrt(Random::value());
            // The square root above evens out the disc: a random 0.25 gives distance 0.5, as a
            // quarter of the area lies within half the radius.
            const float turn = Random::Range(0.0f, 2.0f * Mathf::PI);
            const Vector2 disc(distance * std::cos(turn), distance * std::sin(turn));
            // Sideways travel per unit forward at the rim: about 0.466 for 25 degrees, half that
            // midway, and none at the centre.
            const float spread = std::tan(shape.angle * Mathf::Deg2Rad);
            position = Vector3(disc.x * shape.radius, disc.y * shape.radius, 0.0f);
            direction = Vector3(disc.x * spread, disc.y * spread, 1.0f).normalized();
            break;
        }
        case ParticleSystemShapeType::Sphere: {
            const float z = Random::Range(-1.0f, 1.0f);
            const float turn = Random::Range(0.0f, 2.0f * Mathf::PI);
            const float ring = std::sqrt(std::max(1.0f - z * z, 0.0f));
            direction = Vector3(ring * std::cos(turn), ring * std::sin(turn), z);
            // The cube root spreads particles evenly through the volume: 0.125 gives half the
            // radius, which encloses an eighth of the sphere.
            position = direction * (std::cbrt(Random::value()) * shape.radius);
            break;
        }
        case ParticleSystemShapeType::Box:
            position = Vector3(Random::Range(-0.5f, 0.5f) * shape.scale.x, Random::Range(-0.5f, 0.5f) * shape.scale.y,
                               Random::Range(-0.5f, 0.5f) * shape.scale.z);
            break;
        }
    }
    // Converted once, at birth, so a world particle no longer follows the object afterwards.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        position = transform().TransformPoint(position);
        direction = transform().TransformDirection(direction);
    }

    Particle particle;
    particle.position = position;
    particle.velocity = direction * main.startSpeed;
    particle.startSize = main.startSize;
    particle.startColor = main.startColor;
    particle.startLifetime = main.startLifetime;
    particle.remainingLifetime = main.startLifetime;
    // Sets the look at birth; otherwise the particle would keep the default size and colour until
    // the next step.
    ApplyOverLifetime(particle);
    particles_.push_back(particle);
}

void ParticleSystem::ApplyOverLifetime(Particle& particle) const
{
    // A lifetime of 5 with 4 left gives age 0.2. A zero lifetime counts as fully aged, which
    // avoids dividing by zero.
    const float age = particle.startLifetime > 0.0f ? 1.0f - particle.remainingLifetime / particle.startLifetime : 1.0f;
    particle.color = colorOverLifetime.enabled
                         ? Color(particle.startColor * Color::Lerp(colorOverLifetime.startColor, colorOverLifetime.endColor, age))
                         : particle.startColor;
    particle.size = sizeOverLifetime.enabled
                        ? particle.startSize * Mathf::Lerp(sizeOverLifetime.startMultiplier, sizeOverLifetime.endMultiplier, age)
                        : particle.startSize;
}

// Writes each correction back into the settings and logs it as an error, so content mistakes show
// without stopping the effect.
void ParticleSystem::ClampSettings()
{
    const std::string& object = gameObject().name();
    const auto atLeast = [&object](std::string_view field, auto& value, auto minimum) {
        if (value >= minimum) return; // also false for NaN
        Log::Error("ParticleSystem of '{}': {} {} is below {}; using {}", object, field, value, minimum, minimum);
        value = minimum;
    };
    // A looping play with zero duration would never use up the time in Advance's loop.
    atLeast("main.duration", main.duration, 0.05f);
    atLeast("main.startLifetime", main.startLifetime, 0.0f);
    atLeast("main.maxParticles", main.maxParticles, 0);
    atLeast("emission.rateOverTime", emission.rateOverTime, 0.0f);
    for (Burst& burst : emission.bursts) {
        atLeast("emission.bursts.count", burst.count, 0);
        atLeast("emission.bursts.cycleCount", burst.cycleCount, 0);
        // EmitOver divides by the interval and steps by it; at zero its repeats would never move
        // forward in time.
        atLeast("emission.bursts.repeatInterval", burst.repeatInterval, 0.001f);
    }
    atLeast("shape.angle", shape.angle, 0.0f);
    atLeast("shape.radius", shape.radius, 0.0f);
    // The tangent in Spawn grows without bound towards 90 degrees; at 89 it is about 57.3. NaN has
    // already been replaced by the lower check.
    if (shape.angle > 89.0f) {
        Log::Error("ParticleSystem of '{}': shape.angle {} is above 89; using 89", object, shape.angle);
        shape.angle = 89.0f;
    }
}

// The settings are checked only here, so code that changes them later must keep to the same
// limits.
void ParticleSystem::Awake() { ClampSettings(); }

void ParticleSystem::OnEnable()
{
    RenderRegistry::Get().Add(*this);
    // Starts this system alone, without those below it. One still playing carries on from where it
    // stood, and a paused one resumes.
    if (main.playOnAwake && !isPlaying()) Play(false);
}

void ParticleSystem::OnDisable() { RenderRegistry::Get().Remove(*this); }

void ParticleSystem::MainModule::Describe(FieldList<MainModule> fields)
{
    fields.Field("duration", &MainModule::duration)
        .Field("loop", &MainModule::loop)
        .Field("startLifetime", &MainModule::startLifetime)
        .Field("startSpeed", &MainModule::startSpeed)
        .Field("startSize", &MainModule::startSize)
        .Field("startColor", &MainModule::startColor)
        .Field("gravityModifier", &MainModule::gravityModifier)
        .Field("simulationSpace", &MainModule::simulationSpace)
        .Field("maxParticles", &MainModule::maxParticles)
        .Field("playOnAwake", &MainModule::playOnAwake);
}

void ParticleSystem::Burst::Describe(FieldList<Burst> fields)
{
    fields.Field("time", &Burst::time)
        .Field("count", &Burst::count)
        .Field("cycleCount", &Burst::cycleCount)
        .Field("repeatInterval", &Burst::repeatInterval);
}

void ParticleSystem::EmissionModule::Describe(FieldList<EmissionModule> fields)
{
    fields.Field("enabled", &EmissionModule::enabled)
        .Field("rateOverTime", &EmissionModule::rateOverTime)
        .Field("bursts", &EmissionModule::bursts);
}

void ParticleSystem::ShapeModule::Describe(FieldList<ShapeModule> fields)
{
    fields.Field("enabled", &ShapeModule::enabled)
        .Field("shapeType", &ShapeModule::shapeType)
        .Field("angle", &ShapeModule::angle)
        .Field("radius", &ShapeModule::radius)
        .Field("scale", &ShapeModule::scale);
}

void ParticleSystem::ColorOverLifetimeModule::Describe(FieldList<ColorOverLifetimeModule> fields)
{
    fields.Field("enabled", &ColorOverLifetimeModule::enabled)
        .Field("startColor", &ColorOverLifetimeModule::startColor)
        .Field("endColor", &ColorOverLifetimeModule::endColor);
}

void ParticleSystem::SizeOverLifetimeModule::Describe(FieldList<SizeOverLifetimeModule> fields)
{
    fields.Field("enabled", &SizeOverLifetimeModule::enabled)
        .Field("startMultiplier", &SizeOverLifetimeModule::startMultiplier)
        .Field("endMultiplier", &SizeOverLifetimeModule::endMultiplier);
}

// Lists the settings only: live particles, the clock and the play flags are not fields. Together
// with the module's own names these give the paths used in the log, such as main.duration.
void ParticleSystem::Describe(FieldList<ParticleSystem> fields)
{
    fields.Field("main", &ParticleSystem::main)
        .Field("emission", &ParticleSystem::emission)
        .Field("shape", &ParticleSystem::shape)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
}

} // namespace engine

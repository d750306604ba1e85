/*
 * Checks the marks and impacts a shot leaves behind, using a player object with the effects
 * component and a real pool. Tests place a crate on the z axis, cast a ray at it and pass the hit
 * on, then look at the pooled copy that was used. Pool entry 0 serves sounds and entry 1 serves
 * marks, with two copies each, so the first use lands in copy 0 and the second in copy 1. Blood
 * colour and sound settings are written to the archive, which is backed by an in-memory store
 * during a test.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/archive/ArchiveData.h"
#include "game/effects/FadeOutDecals.h"
#include "game/effects/PelObjectPool.h"
#include "game/effects/WeaponEffects.h"
#include "game/enemies/PlayAudioAtPos.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game::testing {
namespace {

// Serves both as the pool index of the marks and as the ID the effects component is given, so the
// two have to stay the same.
constexpr int kMarkIndex = 1;

// The player's effects with a pool of sound sources (index 0) and of bullet marks (index 1): a
// holder whose first child is the visible mark.
class WeaponEffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
        RegisterGameComponents();

        engine::GameObject* sound = engine::GameObject::Create("Sound");
        sound->SetActive(false);
        // Without this the source could start by itself when a copy becomes active, instead of
        // when the effect asks for it.
        sound->AddComponent<engine::AudioSource>()->playOnAwake = false;
        sound->AddComponent<PlayAudioAtPos>();
        engine::GameObject* holder = engine::GameObject::Create("MarkHolder");
        holder->SetActive(false);
        engine::GameObject* mark = engine::GameObject::Create("Mark", &holder->transform());
        // The thin y axis is the mark's thickness and x and z span its face; the size checks below
        // rely on these numbers.
        mark->transform().SetLocalScale(glm::vec3(0.2f, 0.01f, 0.2f));
        mark->AddComponent<engine::MeshRenderer>();
        mark->AddComponent<FadeOutDecals>();

        pool = engine::GameObject::Create("Pool")->AddComponent<PelObjectPool>();
        pool->objRegistry.resize(2);
        pool->objRegistry[0].poolObject = sound;
        pool->objRegistry[0].poolSize = 2;
        pool->objRegistry[kMarkIndex].poolObject = holder;
        pool->objRegistry[kMarkIndex].poolSize = 2;

        effects = engine::GameObject::Create("Player")->AddComponent<WeaponEffects>();
        // Each list holds the one mark entry, so whichever list or element is picked, the mark
        // comes from the same ring.
        effects->metalMarksID = {kMarkIndex};
        effects->metalMarksMeleeID = {kMarkIndex};
        // The pool makes its copies from the registry filled in above, so it has to run once
        // before a test reads pooledObjs.
        runtime.Tick();
    }

    void TearDown() override { engine::KeyValueStore::InstallShared(std::move(previousStore)); }

    // Tag and layer decide whether a surface takes a mark; the defaults describe one that does.
    engine::GameObject* Crate(const glm::vec3& scale, const std::string& tag = "Untagged", int layer = 0)
    {
        engine::GameObject* crate = engine::GameObject::Create("Crate");
        crate->SetTag(tag);
        crate->SetLayer(layer);
        crate->transform().SetPosition(glm::vec3(0.0f, 0.0f, 5.0f));
        crate->transform().SetLocalScale(scale);
        crate->AddComponent<engine::BoxCollider>();
        // The tests cast a ray without a tick in between, so the new position and scale have to be
        // handed to physics here.
        engine::Physics::SyncTransforms();
        return crate;
    }

    // Casts from the origin along +z, where Crate puts its objects. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value; a miss is therefore recorded and
    // an empty hit is still returned.
    engine::RaycastHit ShootAt(const engine::GameObject& target)
    {
        engine::RaycastHit hit;
        EXPECT_TRUE(engine::Physics::Raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), hit, 20.0f));
        EXPECT_EQ(hit.gameObject, &target);
        return hit;
    }

    // There are two copies, so copy must be 0 or 1; the index is not checked.
    engine::GameObject* Holder(int copy) const { return pool->objRegistry[kMarkIndex].pooledObjs[copy].get(); }
    engine::Transform& MarkOf(int copy) const { return *Holder(copy)->transform().GetChild(0); }

    std::unique_ptr<engine::KeyValueStore> previousStore;
    engine::Runtime runtime;
    PelObjectPool* pool = nullptr;
    WeaponEffects* effects = nullptr;
};

TEST_F(WeaponEffectsTest, MarksSkipSurfacesThatTakeNone)
{
    struct Case {
        const char* tag;
        int layer;
    };
    // The first three are refused for their tag on layer 0, the last two for their layer with a
    // neutral tag, so each rule is tested alone.
    for (const Case& c : {Case{"Water", 0}, Case{"NoHitMark", 0}, Case{"Flesh", 0}, Case{"Untagged", 9},
                          Case{"Untagged", 13}}) {
        SCOPED_TRACE(::testing::Message() << c.tag << " on layer " << c.layer);
        engine::GameObject* surface = Crate(glm::vec3(1.0f), c.tag, c.layer);
        effects->BulletMarks(ShootAt(*surface), false);
        // A refused hit must not take a copy from the pool, so copy 0 remains the one to look at
        // in each round.
        EXPECT_FALSE(Holder(0)->activeSelf());
        // Removed at once, because the next surface is placed at the same spot without a tick and
        // the old one could catch its ray.
        engine::Object::DestroyImmediate(surface);
    }
}

// On a crate scaled (2, 0.5, 4) the mark keeps its own thickness; its face is stretched by at most
// a quarter either way and it lies on the hit face, just off it.
TEST_F(WeaponEffectsTest, AMarkOnAScaledCrateKeepsItsOwnSize)
{
    engine::GameObject* crate = Crate(glm::vec3(2.0f, 0.5f, 4.0f));
    const engine::RaycastHit hit = ShootAt(*crate);
    effects->BulletMarks(hit, false);
    ASSERT_TRUE(Holder(0)->activeSelf());
    // The mark's holder becomes a child of the crate, so the crate's uneven scale would distort
    // the mark unless the holder makes up for it.
    EXPECT_EQ(Holder(0)->transform().parent(), &crate->transform());
    const glm::vec3 size = MarkOf(0).lossyScale();
    EXPECT_NEAR(size.y, 0.01f, 1e-4f);
    // The face stays square even though the crate is scaled differently on each axis.
    EXPECT_NEAR(size.x, size.z, 1e-4f);
    EXPECT_NEAR(size.x, 0.2f, 0.25f + 1e-4f);
    // The mark's up axis points along the hit normal, which lays its thin side against the
    // surface.
    EXPECT_NEAR(glm::dot(glm::vec3(MarkOf(0).up()), glm::vec3(hit.normal)), 1.0f, 1e-4f);
    // The ray travels along +z, so the face it meets looks towards -z, and 0.025 off that face
    // means a smaller z.
    EXPECT_NEAR(MarkOf(0).position().z, hit.point.z - 0.025f, 1e-4f);
}

TEST_F(WeaponEffectsTest, AMarkOnACollapsedObjectStaysFinite)
{
    engine::GameObject* flat = engine::GameObject::Create("Flat");
    // With a scale of 0 on y, making up for the parent's scale would divide by zero.
    flat->transform().SetLocalScale(glm::vec3(1.0f, 0.0f, 1.0f));
    auto* collider = flat->AddComponent<engine::BoxCollider>();
    // Filled in by hand instead of cast, so the test does not depend on a ray meeting a box
    // without height.
    engine::RaycastHit hit;
    hit.collider = collider;
    hit.gameObject = flat;
    hit.point = glm::vec3(0.0f);
    hit.normal = glm::vec3(0.0f, 0.0f, -1.0f);
    effects->BulletMarks(hit, true);
    const glm::vec3 scale = Holder(0)->transform().localScale();
    // isfinite rejects both infinity and NaN, the two results a division by zero can leave in the
    // scale.
    for (int axis = 0; axis < 3; ++axis) EXPECT_TRUE(std::isfinite(scale[axis])) << axis;
}

// A mark stays for its duration, fades out over the next second and goes back to the pool at
// twice its duration.
TEST_F(WeaponEffectsTest, MarksFadeAndGoBackToThePool)
{
    engine::GameObject* crate = Crate(glm::vec3(1.0f));
    effects->BulletMarks(ShootAt(*crate), false);
    auto* renderer = MarkOf(0).gameObject().GetComponent<engine::MeshRenderer>();
    const auto alpha = [renderer] { return renderer->material().color().a; };
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    // The checks fall at 9.9, 10.5, 11.5 and 20.1 s and fit a duration of 10 s: opaque until 10,
    // half gone at 10.5, invisible from 11, back in the pool at 20.
    runtime.RunFor(9.9f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    runtime.RunFor(0.6f);
    EXPECT_NEAR(alpha(), 0.5f, 0.05f);
    runtime.RunFor(1.0f);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    // The faded mark is invisible but still out, so its copy stays under the crate until the
    // duration has passed twice.
    EXPECT_TRUE(Holder(0)->activeSelf());
    runtime.RunFor(8.6f);
    EXPECT_FALSE(Holder(0)->activeSelf());
    // Going back includes the parent: left under the crate, the copy would be lost when the crate
    // is destroyed.
    EXPECT_EQ(Holder(0)->transform().parent(), &pool->transform());
}

// Flesh impacts follow the stored blood colour; a colour the effect list does not have falls back
// to the first instead of reading past it. The impact sound follows the sound switch.
TEST_F(WeaponEffectsTest, ImpactsFollowTheBloodColourAndTheSoundSwitch)
{
    std::vector<engine::GameObject*> blood;
    for (const char* name : {"Red", "Green"}) {
        engine::GameObject* effect = engine::GameObject::Create(name);
        // The effects must not play by themselves, and the particle system sits on a child, as the
        // component is expected to find it there.
        engine::GameObject::Create("Drops", &effect->transform())->AddComponent<engine::ParticleSystem>()->main.playOnAwake =
            false;
        effects->fleshImpact.emplace_back(effect);
        blood.push_back(effect);
    }
    effects->fleshImpactSounds = {engine::AudioClip::Load("Music/Sound_HeadShoot")};
    // Stops the test here if the clip did not load, since the volume checks below depend on a
    // sound being played.
    ASSERT_TRUE(effects->fleshImpactSounds.front());
    engine::GameObject* body = Crate(glm::vec3(1.0f), "Flesh");
    auto* collider = body->GetComponent<engine::BoxCollider>();
    ArchiveData& archive = ArchiveData::GetInstance();

    // Blood colour is used as an index into fleshImpact, so 1 selects the second effect, Green.
    archive.SetBloodColor(1);
    archive.SetSoundIsOn(1);
    effects->ImpactEffects(collider, glm::vec3(1.0f, 2.0f, 3.0f), true, false, glm::vec3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(effects->impactObj.get(), blood[1]);
    EXPECT_FLOAT_EQ(blood[1]->transform().position().y, 2.0f);
    // partSys has to change along with impactObj and refer to the particle system of the chosen
    // effect's child.
    EXPECT_EQ(effects->partSys.get(), blood[1]->transform().GetChild(0)->gameObject().GetComponent<engine::ParticleSystem>());
    auto* source = pool->objRegistry[0].pooledObjs[0]->GetComponent<engine::AudioSource>();
    EXPECT_FLOAT_EQ(source->volume, 1.0f);

    // The list has two effects, so 7 is past its end and Red, the first, is used.
    archive.SetBloodColor(7);
    archive.SetSoundIsOn(0);
    archive.SetMusicIsOn(1);
    effects->ImpactEffects(collider, glm::vec3(0.0f), true, false, glm::vec3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(effects->impactObj.get(), blood[0]);
    // The second impact takes the next sound copy. Its volume is 0 although music is on, so the
    // sound switch alone decides.
    EXPECT_FLOAT_EQ(pool->objRegistry[0].pooledObjs[1]->GetComponent<engine::AudioSource>()->volume, 0.0f);
}

} // namespace
} // namespace game::testing

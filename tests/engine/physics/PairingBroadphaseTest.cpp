#include "PhysicsScene.h"

#include "engine/physics/PairingBroadphase.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using PairSet = std::set<std::pair<const void*, const void*>>;

std::pair<const void*, const void*> Key(const btBroadphaseProxy& a, const btBroadphaseProxy& b)
{
    return std::minmax<const void*>(a.m_clientObject, b.m_clientObject);
}

const btDbvtVolume& Leaf(const btBroadphaseProxy& proxy) { return static_cast<const btDbvtProxy&>(proxy).leaf->volume; }

// The cache's pairs; with `overlappingOnly`, just those whose leaves still overlap.
PairSet CachedPairs(btBroadphaseInterface& broadphase, bool overlappingOnly)
{
    PairSet pairs;
    const btBroadphasePairArray& array = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < array.size(); ++i) {
        const btBroadphaseProxy& a = *array[i].m_pProxy0;
        const btBroadphaseProxy& b = *array[i].m_pProxy1;
        if (!overlappingOnly || Intersect(Leaf(a), Leaf(b))) pairs.insert(Key(a, b));
    }
    return pairs;
}

// Every pair of the proxies that the filter allows and whose leaves overlap, found one by one.
template <class Allowed>
PairSet OverlappingAllowedPairs(const std::vector<const btBroadphaseProxy*>& proxies, const Allowed& allowed)
{
    PairSet pairs;
    for (std::size_t i = 0; i < proxies.size(); ++i)
        for (std::size_t j = i + 1; j < proxies.size(); ++j)
            if (Intersect(Leaf(*proxies[i]), Leaf(*proxies[j])) && allowed(*proxies[i], *proxies[j]))
                pairs.insert(Key(*proxies[i], *proxies[j]));
    return pairs;
}

bool Open(const btCollisionObject& object) { return !object.isStaticOrKinematicObject(); }

// The world's rule (static and kinematic objects never pair with each other), and a share of the
// other pairs turned away as the layer matrix and ignored pairs do.
class Filter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override
    {
        return Allowed(*a, *b);
    }
    static bool Allowed(const btBroadphaseProxy& a, const btBroadphaseProxy& b)
    {
        const auto& objectA = *static_cast<const btCollisionObject*>(a.m_clientObject);
        const auto& objectB = *static_cast<const btCollisionObject*>(b.m_clientObject);
        if (!Open(objectA) && !Open(objectB)) return false;
        return (objectA.getUserIndex() + objectB.getUserIndex()) % 5 != 0;
    }
};

// The same objects in a plain Bullet broadphase and in ours, moved about the same way.
class PairingBroadphaseTest : public ::testing::Test {
protected:
    enum class Kind { Static, Kinematic, Dynamic, Trigger };
    struct Thing {
        btCollisionObject object;
        btVector3 centre, half;
        std::array<btBroadphaseProxy*, 2> proxies{};
    };

    PairingBroadphaseTest() : dispatcher(&configuration), pairing(&Open)
    {
        for (btDbvtBroadphase* broadphase : broadphases()) {
            broadphase->setVelocityPrediction(1.0f);
            broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        }
    }
    ~PairingBroadphaseTest() override
    {
        for (auto& thing : things) Remove(*thing);
    }

    std::array<btDbvtBroadphase*, 2> broadphases() { return {&plain, &pairing}; }

    void Add(Kind kind, const btVector3& centre, const btVector3& half)
    {
        auto& thing = *things.emplace_back(std::make_unique<Thing>());
        thing.object.setUserIndex(static_cast<int>(things.size()));
        thing.centre = centre;
        thing.half = half;
        SetKind(thing, kind);
        Insert(thing);
    }
    static void SetKind(Thing& thing, Kind kind)
    {
        const int flags[] = {btCollisionObject::CF_STATIC_OBJECT, btCollisionObject::CF_KINEMATIC_OBJECT, 0,
                             btCollisionObject::CF_NO_CONTACT_RESPONSE};
        thing.object.setCollisionFlags(flags[static_cast<int>(kind)]);
    }
    void Insert(Thing& thing)
    {
        for (std::size_t i = 0; i < 2; ++i)
            thing.proxies[i] = broadphases()[i]->createProxy(thing.centre - thing.half, thing.centre + thing.half,
                                                             BOX_SHAPE_PROXYTYPE, &thing.object, 1, -1, &dispatcher);
    }
    void Remove(Thing& thing)
    {
        for (std::size_t i = 0; i < 2; ++i) broadphases()[i]->destroyProxy(thing.proxies[i], &dispatcher);
    }
    void Place(Thing& thing)
    {
        for (std::size_t i = 0; i < 2; ++i)
            broadphases()[i]->setAabb(thing.proxies[i], thing.centre - thing.half, thing.centre + thing.half, &dispatcher);
    }
    void Step()
    {
        for (btDbvtBroadphase* broadphase : broadphases()) broadphase->calculateOverlappingPairs(&dispatcher);
    }
    std::vector<const btBroadphaseProxy*> Proxies(std::size_t side) const
    {
        std::vector<const btBroadphaseProxy*> proxies;
        for (const auto& thing : things) proxies.push_back(thing->proxies[side]);
        return proxies;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    Filter filter;
    btDbvtBroadphase plain;
    PairingBroadphase pairing;
    std::vector<std::unique_ptr<Thing>> things;
};

TEST_F(PairingBroadphaseTest, FindsThePairsAPlainBroadphaseFindsStepByStep)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-5.0f, 5.0f), up(0.0f, 3.0f), size(0.2f, 1.0f), unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> nudge(-0.15f, 0.15f);
    const auto somewhere = [&] { return btVector3(across(random), up(random), across(random)); };
    const auto someSize = [&] { return btVector3(size(random), size(random), size(random)); };
    // A floor and walls under everything, then the movers among scattered statics.
    Add(Kind::Static, btVector3(0, -0.5f, 0), btVector3(6, 0.5f, 6));
    const Kind kinds[] = {Kind::Static, Kind::Kinematic, Kind::Kinematic, Kind::Dynamic, Kind::Trigger};
    for (int i = 0; i < 70; ++i) Add(kinds[i % 5], somewhere(), someSize());

    // How often each kind moves in a step, and how far it may jump.
    const auto moves = [&](const Thing& thing) {
        if (thing.object.isKinematicObject()) return unit(random) < 0.8f;
        if (thing.object.isStaticObject()) return unit(random) < 0.02f;
        return unit(random) < (thing.object.hasContactResponse() ? 1.0f : 0.3f);
    };
    std::size_t pairsSeen = 0;
    for (int step = 0; step < 400; ++step) {
        for (auto& thing : things) {
            if (!moves(*thing)) continue;
            if (unit(random) < 0.03f) thing->centre = somewhere(); // a jump off its leaf
            else thing->centre += btVector3(nudge(random), nudge(random), nudge(random)) * (1 + step % 3);
            Place(*thing);
        }
        // Now and then one changes kind the way the world does it: out, and back in as the other.
        if (step % 9 == 4) {
            Thing& thing = *things[1 + random() % (things.size() - 1)];
            Remove(thing);
            SetKind(thing, kinds[random() % 5]);
            Insert(thing);
        }
        Step();
        const PairSet found = CachedPairs(pairing, false);
        // Bullet lets parted pairs linger for a while; ours drops them at each step.
        ASSERT_EQ(found, CachedPairs(plain, true)) << "step " << step;
        ASSERT_EQ(found, OverlappingAllowedPairs(Proxies(1), &Filter::Allowed)) << "step " << step;
        // Both broadphases keep their trees alike, so leaves overlap in one as in the other.
        ASSERT_EQ(found, OverlappingAllowedPairs(Proxies(0), &Filter::Allowed)) << "step " << step;
        pairsSeen += found.size();
    }
    // The scene is busy enough to matter: pairs of every open kind, found and lost all along.
    EXPECT_GT(pairsSeen, 400u * 20u);
}

// The world's own objects: its cache after a pair update holds exactly the pairs it allows whose
// leaves overlap, while kinematic limbs, loose boxes, triggers and statics move among each other and
// bodies and colliders change kind.
TEST(PairingBroadphaseWorldTest, TheWorldsPairsAreTheAllowedOverlappingOnesWhileKindsChange)
{
    using testing::AddBody;
    using testing::MakeBox;
    using testing::MakeSphere;
    testing::UseStep(0.02f);
    Runtime runtime;
    MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    std::vector<Rigidbody*> limbs, loose;
    std::vector<Collider*> triggers, statics;
    for (int i = 0; i < 8; ++i) {
        const float x = static_cast<float>(i) - 4.0f;
        Rigidbody* limb = AddBody(*MakeBox("Limb" + std::to_string(i), {x, 1.0f, 0}, {0.3f, 0.8f, 0.3f}), false);
        limb->SetIsKinematic(true);
        limbs.push_back(limb);
        loose.push_back(AddBody(*MakeSphere("Ball" + std::to_string(i), {x, 2.0f + 0.3f * static_cast<float>(i), 0.5f}, 0.3f)));
        triggers.push_back(MakeBox("Zone" + std::to_string(i), {x, 0.5f, 1.5f}, {1, 1, 1}, 0, true));
        statics.push_back(MakeBox("Crate" + std::to_string(i), {x, 0.5f, -1.0f}, {0.6f, 0.6f, 0.6f}));
    }
    // A trigger carried by a kinematic limb, as a fighter's hit zone is.
    GameObject* carried = GameObject::Create("Carried");
    carried->transform().SetParent(&limbs[0]->transform(), false);
    carried->AddComponent<SphereCollider>()->SetIsTrigger(true);

    PhysicsWorld& world = PhysicsWorld::Get();
    btDiscreteDynamicsWorld& bullet = world.dynamicsWorld();
    const auto allowed = [&](const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
        return world.PairAllowed(*static_cast<const btCollisionObject*>(a.m_clientObject),
                                 *static_cast<const btCollisionObject*>(b.m_clientObject));
    };
    std::size_t pairsSeen = 0;
    for (int frame = 0; frame < 240; ++frame) {
        const float t = static_cast<float>(frame) * 0.02f;
        for (std::size_t i = 0; i < limbs.size(); ++i) {
            const float phase = t * 3.0f + static_cast<float>(i);
            limbs[i]->transform().SetPosition({static_cast<float>(i) - 4.0f + std::sin(phase), 1.0f, std::cos(phase) * 1.5f});
        }
        triggers[static_cast<std::size_t>(frame) % triggers.size()]->transform().SetPosition(
            {std::sin(t) * 4.0f, 0.5f, 1.5f - static_cast<float>(frame % 3)});
        statics[static_cast<std::size_t>(frame / 7) % statics.size()]->transform().SetPosition({std::cos(t) * 4.0f, 0.5f, -1.0f});
        if (frame % 30 == 10) limbs[static_cast<std::size_t>(frame / 30) % limbs.size()]->SetIsKinematic(false);
        if (frame % 30 == 25) limbs[static_cast<std::size_t>(frame / 30) % limbs.size()]->SetIsKinematic(true);
        if (frame % 40 == 20) loose[static_cast<std::size_t>(frame / 40) % loose.size()]->SetIsKinematic(frame % 80 == 20);
        if (frame % 50 == 30) statics[static_cast<std::size_t>(frame / 50)]->SetIsTrigger(frame % 100 == 30);
        runtime.RunFrames(1, 0.02f);

        // The step's own pair update came before the bodies were written back; run one more.
        bullet.getBroadphase()->calculateOverlappingPairs(bullet.getDispatcher());
        std::vector<const btBroadphaseProxy*> proxies;
        const btCollisionObjectArray& objects = bullet.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) proxies.push_back(objects[i]->getBroadphaseHandle());
        const PairSet found = CachedPairs(*bullet.getBroadphase(), false);
        ASSERT_EQ(found, OverlappingAllowedPairs(proxies, allowed)) << "frame " << frame;
        pairsSeen += found.size();
    }
    EXPECT_GT(pairsSeen, 240u * 8u);
}

} // namespace
} // namespace engine

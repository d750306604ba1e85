/*
 * Runs two identical Bullet worlds side by side, one with Bullet's sequential impulse solver and
 * one with ours, and demands bit-equal positions, rotations and velocities after each step. The
 * scene is built to bring many kinds of contact row into play at once. Since a step starts from
 * the result of the one before, a single differing bit would spread, so the comparison stops at
 * the first mismatch.
 */
#include "engine/physics/ContactSolver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace engine {
namespace {

// Compares bytes and not values: 0.0 and -0.0 count as different, and a NaN equals another with
// the same bits. The type must have no padding, as holds for btScalar and btQuaternion here.
template <class T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Chosen over the template for vectors. It leaves out the unused fourth component, which may
// differ without any effect on the motion.
bool SameBits(const btVector3& a, const btVector3& b)
{
    return SameBits(a.x(), b.x()) && SameBits(a.y(), b.y()) && SameBits(a.z(), b.z());
}

// A bare Bullet world around the solver given: a tilted floor, a stack of boxes, capsules rolling
// against their rolling resistance and sliding with their rotation frozen, a sphere, a box thrown
// into the floor, all of them landing, sliding and settling against each other.
class Pile {
public:
    // The world keeps plain pointers to the dispatcher, broadphase, solver and configuration, so
    // this object owns them and declares them ahead of the world.
    explicit Pile(std::unique_ptr<btSequentialImpulseConstraintSolver> solver)
        : dispatcher_(&configuration_), solver_(std::move(solver)),
          world_(&dispatcher_, &broadphase_, solver_.get(), &configuration_)
    {
        world_.getSolverInfo().m_numIterations = 6;
        // Mass 0 makes the floor static. The tilt of 0.08 radians keeps gravity pulling along it,
        // so friction has work to do.
        Add(floor_, 0, btTransform(btQuaternion(btVector3(1, 0, 0), 0.08f), btVector3(0, -0.5f, 0)));
        // Centres are 1.05 apart for boxes of height 1, so they land one after another. Each is
        // shifted by 0.1 more, which gives uneven contacts.
        for (int i = 0; i < 3; ++i) Add(box_, 2, btTransform(btQuaternion::getIdentity(), btVector3(0.1f * i, 0.6f + 1.05f * i, 0)));
        btRigidBody& rolling = Add(capsule_, 1, btTransform(btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI), btVector3(3, 1, 0)));
        rolling.setAngularVelocity(btVector3(0, 0, -4));
        rolling.setRollingFriction(0.1f);
        btRigidBody& upright = Add(capsule_, 70, btTransform(btQuaternion::getIdentity(), btVector3(-3, 1.2f, 1)));
        // A zero angular factor means no impulse can turn this body, yet its rolling friction is
        // still set below, so the solver meets that resistance on a body that cannot rotate.
        upright.setAngularFactor(btVector3(0, 0, 0));
        upright.setLinearVelocity(btVector3(2, 0, -1));
        upright.setRollingFriction(0.1f);
        Add(sphere_, 1, btTransform(btQuaternion::getIdentity(), btVector3(0.2f, 5, 0.3f))).setRestitution(0.4f);
        // Fast enough to sink deep into the floor within a step, for the split-impulse pass.
        Add(box_, 3, btTransform(btQuaternion(btVector3(1, 1, 0).normalized(), 0.4f), btVector3(-1, 2, -3)))
            .setLinearVelocity(btVector3(0, -25, 0));
    }

    // With 0 substeps Bullet advances by exactly the time given and carries nothing over. In one
    // such step the thrown box covers 25 * 0.02 = 0.5 m.
    void Step() { world_.stepSimulation(0.02f, 0, 0.02f); }
    const std::vector<std::unique_ptr<btRigidBody>>& bodies() const { return bodies_; }
    int contacts() const
    {
        int count = 0;
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) count += dispatcher_.getManifoldByIndexInternal(i)->getNumContacts();
        return count;
    }

private:
    btRigidBody& Add(btCollisionShape& shape, btScalar mass, const btTransform& pose)
    {
        btVector3 inertia(0, 0, 0);
        // Bullet treats zero mass as static, and its inertia stays zero.
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = 0.6f;
        // The world holds the raw pointer, so the body lives on the heap and keeps its address
        // when the vector grows.
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        world_.addRigidBody(bodies_.back().get());
        return *bodies_.back();
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    btDiscreteDynamicsWorld world_;
    btBoxShape floor_{btVector3(20, 0.5f, 20)};
    btBoxShape box_{btVector3(0.5f, 0.5f, 0.5f)};
    btCapsuleShape capsule_{0.3f, 1.0f};
    btSphereShape sphere_{0.4f};
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

TEST(ContactSolverTest, BodiesMoveExactlyAsUnderBulletsOwnSolver)
{
    Pile bullet(std::make_unique<btSequentialImpulseConstraintSolver>());
    Pile ours(std::make_unique<ContactSolver>());
    int mostContacts = 0;
    for (int step = 0; step < 300; ++step) {
        bullet.Step();
        ours.Step();
        mostContacts = std::max(mostContacts, bullet.contacts());
        // Both piles add their bodies in the same order, so one index names the same body in both.
        for (std::size_t i = 0; i < bullet.bodies().size(); ++i) {
            const btRigidBody& expected = *bullet.bodies()[i];
            const btRigidBody& actual = *ours.bodies()[i];
            ASSERT_TRUE(SameBits(expected.getWorldTransform().getOrigin(), actual.getWorldTransform().getOrigin()))
                << "body " << i << " at step " << step;
            ASSERT_TRUE(SameBits(expected.getOrientation(), actual.getOrientation())) << "body " << i << " at step " << step;
            ASSERT_TRUE(SameBits(expected.getLinearVelocity(), actual.getLinearVelocity())) << "body " << i << " at step " << step;
            ASSERT_TRUE(SameBits(expected.getAngularVelocity(), actual.getAngularVelocity())) << "body " << i << " at step " << step;
        }
    }
    // Keeps the test from passing on a scene where hardly anything touched.
    EXPECT_GE(mostContacts, 12);
}

} // namespace
} // namespace engine

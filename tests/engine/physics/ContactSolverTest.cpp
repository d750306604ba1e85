#include "engine/physics/ContactSolver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace engine {
namespace {

bool SameBits(btScalar a, btScalar b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameBits(const btVector3& a, const btVector3& b)
{
    return SameBits(a.x(), b.x()) && SameBits(a.y(), b.y()) && SameBits(a.z(), b.z());
}

// Random rows between random bodies, some of them the solver's fixed body, with limits that the
// impulses hit from below, from above and not at all.
class RowSolverTest : public ::testing::Test {
protected:
    btVector3 RandomVector(float size)
    {
        std::uniform_real_distribution<float> value(-size, size);
        return btVector3(value(random_), value(random_), value(random_));
    }

    btSolverBody RandomBody(bool fixed)
    {
        btSolverBody body{};
        body.m_originalBody = fixed ? nullptr : &original_;
        body.m_deltaLinearVelocity = RandomVector(2.0f);
        body.m_deltaAngularVelocity = RandomVector(3.0f);
        body.m_linearFactor = btVector3(1, 1, std::bernoulli_distribution(0.3)(random_) ? 0 : 1);
        body.m_angularFactor = std::bernoulli_distribution(0.3)(random_) ? btVector3(0, 0, 0) : btVector3(1, 1, 1);
        body.m_invMass = btVector3(1, 1, 1) * std::uniform_real_distribution<float>(0.05f, 20.0f)(random_);
        return body;
    }

    btSolverConstraint RandomRow()
    {
        btSolverConstraint row{};
        row.m_contactNormal1 = RandomVector(1.0f).normalized();
        row.m_contactNormal2 = -row.m_contactNormal1;
        row.m_relpos1CrossNormal = RandomVector(0.5f);
        row.m_relpos2CrossNormal = RandomVector(0.5f);
        row.m_angularComponentA = RandomVector(4.0f);
        row.m_angularComponentB = RandomVector(4.0f);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        row.m_appliedImpulse = value(random_);
        row.m_jacDiagABInv = std::uniform_real_distribution<float>(0.01f, 5.0f)(random_);
        row.m_rhs = value(random_) * 3.0f;
        row.m_cfm = std::bernoulli_distribution(0.5)(random_) ? 0.0f : value(random_) * 0.1f;
        row.m_lowerLimit = -std::uniform_real_distribution<float>(0.0f, 1.5f)(random_);
        row.m_upperLimit = std::uniform_real_distribution<float>(0.0f, 1.5f)(random_);
        return row;
    }

    // Solves the same random rows with Bullet's row and ours and asks for identical results.
    void ExpectSameAsBullet(btSingleConstraintRowSolver bullet, btSingleConstraintRowSolver ours, bool hasUpperLimit)
    {
        int lower = 0, upper = 0, inside = 0;
        for (int i = 0; i < 2000; ++i) {
            const btSolverBody a = RandomBody(i % 7 == 0);
            const btSolverBody b = RandomBody(i % 3 == 0);
            const btSolverConstraint row = RandomRow();
            btSolverBody bulletA = a, bulletB = b, oursA = a, oursB = b;
            btSolverConstraint bulletRow = row, oursRow = row;
            const btScalar bulletResidual = bullet(bulletA, bulletB, bulletRow);
            const btScalar ourResidual = ours(oursA, oursB, oursRow);
            ASSERT_TRUE(SameBits(bulletResidual, ourResidual)) << "row " << i;
            ASSERT_TRUE(SameBits(bulletRow.m_appliedImpulse, oursRow.m_appliedImpulse)) << "row " << i;
            ASSERT_TRUE(SameBits(bulletA.m_deltaLinearVelocity, oursA.m_deltaLinearVelocity)) << "row " << i;
            ASSERT_TRUE(SameBits(bulletA.m_deltaAngularVelocity, oursA.m_deltaAngularVelocity)) << "row " << i;
            ASSERT_TRUE(SameBits(bulletB.m_deltaLinearVelocity, oursB.m_deltaLinearVelocity)) << "row " << i;
            ASSERT_TRUE(SameBits(bulletB.m_deltaAngularVelocity, oursB.m_deltaAngularVelocity)) << "row " << i;
            const btScalar applied = bulletRow.m_appliedImpulse;
            if (applied == row.m_lowerLimit) ++lower;
            else if (applied == row.m_upperLimit) ++upper;
            else ++inside;
        }
        EXPECT_GT(lower, 0);
        EXPECT_GT(inside, 0);
        EXPECT_EQ(upper > 0, hasUpperLimit);
    }

    std::mt19937 random_{7};
    btSphereShape shape_{0.5f};
    btRigidBody original_{1.0f, nullptr, &shape_};
    btSequentialImpulseConstraintSolver bulletSolver_;
};

TEST_F(RowSolverTest, RowsOfAnyLimitsMatchBulletsBitForBit)
{
    ExpectSameAsBullet(bulletSolver_.getScalarConstraintRowSolverGeneric(), &ContactSolver::SolveRow, true);
}

TEST_F(RowSolverTest, ContactRowsMatchBulletsBitForBit)
{
    ExpectSameAsBullet(bulletSolver_.getScalarConstraintRowSolverLowerLimit(), &ContactSolver::SolvePushRow, false);
}

} // namespace
} // namespace engine

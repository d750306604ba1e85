#include "engine/physics/ContactSolver.h"

namespace engine {

namespace {

// The velocity change the row asks of the two bodies, before its limits: the terms are summed in
// Bullet's order so that the result rounds the same.
btScalar UnclampedImpulse(const btSolverBody& bodyA, const btSolverBody& bodyB, const btSolverConstraint& row)
{
    const btScalar velocityA = row.m_contactNormal1.dot(bodyA.m_deltaLinearVelocity) +
                               row.m_relpos1CrossNormal.dot(bodyA.m_deltaAngularVelocity);
    const btScalar velocityB = row.m_contactNormal2.dot(bodyB.m_deltaLinearVelocity) +
                               row.m_relpos2CrossNormal.dot(bodyB.m_deltaAngularVelocity);
    btScalar impulse = row.m_rhs - btScalar(row.m_appliedImpulse) * row.m_cfm;
    impulse -= velocityA * row.m_jacDiagABInv;
    impulse -= velocityB * row.m_jacDiagABInv;
    return impulse;
}

void Apply(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row, btScalar impulse)
{
    bodyA.internalApplyImpulse(row.m_contactNormal1 * bodyA.m_invMass, row.m_angularComponentA, impulse);
    bodyB.internalApplyImpulse(row.m_contactNormal2 * bodyB.m_invMass, row.m_angularComponentB, impulse);
}

btScalar Residual(const btSolverConstraint& row, btScalar impulse)
{
    return static_cast<btScalar>(impulse * (1.0 / row.m_jacDiagABInv));
}

} // namespace

btScalar ContactSolver::SolveRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row)
{
    btScalar impulse = UnclampedImpulse(bodyA, bodyB, row);
    const btScalar total = btScalar(row.m_appliedImpulse) + impulse;
    if (total < row.m_lowerLimit) {
        impulse = row.m_lowerLimit - row.m_appliedImpulse;
        row.m_appliedImpulse = row.m_lowerLimit;
    } else if (total > row.m_upperLimit) {
        impulse = row.m_upperLimit - row.m_appliedImpulse;
        row.m_appliedImpulse = row.m_upperLimit;
    } else {
        row.m_appliedImpulse = total;
    }
    Apply(bodyA, bodyB, row, impulse);
    return Residual(row, impulse);
}

btScalar ContactSolver::SolvePushRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row)
{
    btScalar impulse = UnclampedImpulse(bodyA, bodyB, row);
    const btScalar total = btScalar(row.m_appliedImpulse) + impulse;
    if (total < row.m_lowerLimit) {
        impulse = row.m_lowerLimit - row.m_appliedImpulse;
        row.m_appliedImpulse = row.m_lowerLimit;
    } else {
        row.m_appliedImpulse = total;
    }
    Apply(bodyA, bodyB, row, impulse);
    return Residual(row, impulse);
}

btScalar ContactSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info, btIDebugDraw* debugDrawer)
{
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    // The base picks its own rows here whenever the solver mode changes.
    m_resolveSingleConstraintRowGeneric = &SolveRow;
    m_resolveSingleConstraintRowLowerLimit = &SolvePushRow;
    return result;
}

} // namespace engine

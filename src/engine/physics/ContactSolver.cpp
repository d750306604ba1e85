#include "engine/physics/ContactSolver.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// How fast each body moves along the row, from the velocity changes of this solve so far.
struct RowVelocities {
    btScalar a;
    btScalar b;
};

#if defined(__SSE2__)

// Bullet as packaged does not align its vectors.
__m128 Load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }

// The four dot products side by side, each summed x, y, z and then paired as Bullet's scalar code
// sums them, so that the results round the same.
RowVelocities VelocitiesAlong(const btSolverBody& bodyA, const btSolverBody& bodyB, const btSolverConstraint& row)
{
    const __m128 linearA = _mm_mul_ps(Load(row.m_contactNormal1), Load(bodyA.m_deltaLinearVelocity));
    const __m128 angularA = _mm_mul_ps(Load(row.m_relpos1CrossNormal), Load(bodyA.m_deltaAngularVelocity));
    const __m128 linearB = _mm_mul_ps(Load(row.m_contactNormal2), Load(bodyB.m_deltaLinearVelocity));
    const __m128 angularB = _mm_mul_ps(Load(row.m_relpos2CrossNormal), Load(bodyB.m_deltaAngularVelocity));
    const __m128 lowA = _mm_unpacklo_ps(linearA, angularA);
    const __m128 lowB = _mm_unpacklo_ps(linearB, angularB);
    const __m128 xs = _mm_movelh_ps(lowA, lowB);
    const __m128 ys = _mm_movehl_ps(lowB, lowA);
    const __m128 zs = _mm_movelh_ps(_mm_unpackhi_ps(linearA, angularA), _mm_unpackhi_ps(linearB, angularB));
    const __m128 dots = _mm_add_ps(_mm_add_ps(xs, ys), zs);
    const __m128 velocities = _mm_add_ps(dots, _mm_shuffle_ps(dots, dots, _MM_SHUFFLE(2, 3, 0, 1)));
    return {_mm_cvtss_f32(velocities), _mm_cvtss_f32(_mm_movehl_ps(velocities, velocities))};
}

// Bullet's btSolverBody::internalApplyImpulse, its products taken in the same order; the fourth
// lane is left as it was.
void ApplyImpulse(btSolverBody& body, const btVector3& normal, const btVector3& angularComponent, btScalar impulse)
{
    if (!body.m_originalBody) return;
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 amount = _mm_set1_ps(impulse);
    const __m128 linear = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.m_invMass)), amount),
                                     Load(body.m_linearFactor));
    const __m128 angular = _mm_mul_ps(Load(angularComponent), _mm_mul_ps(amount, Load(body.m_angularFactor)));
    _mm_storeu_ps(body.m_deltaLinearVelocity.m_floats,
                  _mm_add_ps(Load(body.m_deltaLinearVelocity), _mm_and_ps(linear, xyz)));
    _mm_storeu_ps(body.m_deltaAngularVelocity.m_floats,
                  _mm_add_ps(Load(body.m_deltaAngularVelocity), _mm_and_ps(angular, xyz)));
}

#else

RowVelocities VelocitiesAlong(const btSolverBody& bodyA, const btSolverBody& bodyB, const btSolverConstraint& row)
{
    return {row.m_contactNormal1.dot(bodyA.m_deltaLinearVelocity) + row.m_relpos1CrossNormal.dot(bodyA.m_deltaAngularVelocity),
            row.m_contactNormal2.dot(bodyB.m_deltaLinearVelocity) + row.m_relpos2CrossNormal.dot(bodyB.m_deltaAngularVelocity)};
}

void ApplyImpulse(btSolverBody& body, const btVector3& normal, const btVector3& angularComponent, btScalar impulse)
{
    body.internalApplyImpulse(normal * body.m_invMass, angularComponent, impulse);
}

#endif

// The change of the row's impulse that would cancel the bodies' velocity along it, before its
// limits.
btScalar UnclampedImpulse(const btSolverBody& bodyA, const btSolverBody& bodyB, const btSolverConstraint& row)
{
    const RowVelocities velocities = VelocitiesAlong(bodyA, bodyB, row);
    btScalar impulse = row.m_rhs - btScalar(row.m_appliedImpulse) * row.m_cfm;
    impulse -= velocities.a * row.m_jacDiagABInv;
    impulse -= velocities.b * row.m_jacDiagABInv;
    return impulse;
}

// Applies the impulse change to both bodies and returns the row's residual as Bullet measures it
// (in double, as Bullet's rows do).
btScalar Apply(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row, btScalar impulse)
{
    ApplyImpulse(bodyA, row.m_contactNormal1, row.m_angularComponentA, impulse);
    ApplyImpulse(bodyB, row.m_contactNormal2, row.m_angularComponentB, impulse);
    return static_cast<btScalar>(impulse * (1.0 / row.m_jacDiagABInv));
}

btScalar SolveRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row)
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
    return Apply(bodyA, bodyB, row, impulse);
}

// A contact row only ever pushes: it has no upper limit.
btScalar SolvePushRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row)
{
    btScalar impulse = UnclampedImpulse(bodyA, bodyB, row);
    const btScalar total = btScalar(row.m_appliedImpulse) + impulse;
    if (total < row.m_lowerLimit) {
        impulse = row.m_lowerLimit - row.m_appliedImpulse;
        row.m_appliedImpulse = row.m_lowerLimit;
    } else {
        row.m_appliedImpulse = total;
    }
    return Apply(bodyA, bodyB, row, impulse);
}

} // namespace

// About half the manifolds of a step hold no points (pairs whose boxes overlap but whose shapes are
// apart). They give no rows, yet Bullet would still look up both bodies for each, and take a
// kinematic body into the solve only to write its own velocity back to it.
void ContactSolver::convertContacts(btPersistentManifold** manifolds, int numManifolds, const btContactSolverInfo& info)
{
    for (int i = 0; i < numManifolds; ++i)
        if (manifolds[i]->getNumContacts() > 0) convertContact(manifolds[i], info);
}

btScalar ContactSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info, btIDebugDraw* debugDrawer)
{
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    // Bullet gives every contact with rolling resistance a row against spinning about the normal
    // too, held by the pair's spinning friction. Ours have none, so the row's limits are zero: it
    // never applies an impulse and would only cost a solve every pass. The others keep their order.
    btConstraintArray& rolling = m_tmpSolverContactRollingFrictionConstraintPool;
    int kept = 0;
    for (int i = 0; i < rolling.size(); ++i) {
        if (rolling[i].m_friction == 0) continue;
        if (kept != i) rolling[kept] = rolling[i];
        ++kept;
    }
    rolling.resize(kept);
    return result;
}

btScalar ContactSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                             btPersistentManifold** manifolds, int numManifolds,
                                             btTypedConstraint** constraints, int numConstraints,
                                             const btContactSolverInfo& info, btIDebugDraw* debugDrawer)
{
    if (numConstraints > 0 || m_tmpSolverNonContactConstraintPool.size() > 0 || iteration >= info.m_numIterations ||
        (info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) != 0)
        return btSequentialImpulseConstraintSolver::solveSingleIteration(
            iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);

    // Bullet's order: every contact, then every friction row, then the rolling resistance rows; a
    // friction row holds at most its friction times the push of its contact this pass.
    btScalar residual = 0;
    const auto solve = [&](btScalar (*rowSolver)(btSolverBody&, btSolverBody&, const btSolverConstraint&),
                           const btSolverConstraint& row) {
        const btScalar rowResidual =
            rowSolver(m_tmpSolverBodyPool[row.m_solverBodyIdA], m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
        residual = btMax(residual, rowResidual * rowResidual);
    };
    for (int i = 0; i < m_tmpSolverContactConstraintPool.size(); ++i)
        solve(SolvePushRow, m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[i]]);
    for (int i = 0; i < m_tmpSolverContactFrictionConstraintPool.size(); ++i) {
        btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[i]];
        const btScalar push = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (push > 0) {
            row.m_lowerLimit = -(row.m_friction * push);
            row.m_upperLimit = row.m_friction * push;
            solve(SolveRow, row);
        }
    }
    // Rolling resistance holds at most its coefficient times the push, and never more than the
    // coefficient itself.
    for (int i = 0; i < m_tmpSolverContactRollingFrictionConstraintPool.size(); ++i) {
        btSolverConstraint& row = m_tmpSolverContactRollingFrictionConstraintPool[i];
        const btScalar push = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (push > 0) {
            btScalar limit = row.m_friction * push;
            if (limit > row.m_friction) limit = row.m_friction;
            row.m_lowerLimit = -limit;
            row.m_upperLimit = limit;
            solve(SolveRow, row);
        }
    }
    return residual;
}

} // namespace engine

#include "engine/physics/ContactSolver.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// What a pass works on. The solve pass changes the bodies' velocities towards each row's target
// velocity; the split-impulse pass, which moves bodies out of deep overlaps without making them
// bounce, pushes and turns them on their own velocities, held apart from the real ones.
struct VelocityPass {
    static btVector3& Linear(btSolverBody& body) { return body.m_deltaLinearVelocity; }
    static btVector3& Angular(btSolverBody& body) { return body.m_deltaAngularVelocity; }
    static btScalar Target(const btSolverConstraint& row) { return row.m_rhs; }
    static btScalar& Applied(const btSolverConstraint& row) { return row.m_appliedImpulse; }
};

struct PenetrationPass {
    static btVector3& Linear(btSolverBody& body) { return body.m_pushVelocity; }
    static btVector3& Angular(btSolverBody& body) { return body.m_turnVelocity; }
    static btScalar Target(const btSolverConstraint& row) { return row.m_rhsPenetration; }
    static btScalar& Applied(const btSolverConstraint& row) { return row.m_appliedPushImpulse; }
};

// How fast each body moves along the row in the pass's velocities.
struct RowVelocities {
    btScalar a;
    btScalar b;
};

#if defined(__SSE2__)

// Bullet as packaged does not align its vectors.
__m128 Load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }

// The four dot products side by side, each summed x, y, z and then paired as Bullet's scalar code
// sums them, so that the results round the same.
template <class Pass>
RowVelocities VelocitiesAlong(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row)
{
    const __m128 linearA = _mm_mul_ps(Load(row.m_contactNormal1), Load(Pass::Linear(bodyA)));
    const __m128 angularA = _mm_mul_ps(Load(row.m_relpos1CrossNormal), Load(Pass::Angular(bodyA)));
    const __m128 linearB = _mm_mul_ps(Load(row.m_contactNormal2), Load(Pass::Linear(bodyB)));
    const __m128 angularB = _mm_mul_ps(Load(row.m_relpos2CrossNormal), Load(Pass::Angular(bodyB)));
    const __m128 lowA = _mm_unpacklo_ps(linearA, angularA);
    const __m128 lowB = _mm_unpacklo_ps(linearB, angularB);
    const __m128 xs = _mm_movelh_ps(lowA, lowB);
    const __m128 ys = _mm_movehl_ps(lowB, lowA);
    const __m128 zs = _mm_movelh_ps(_mm_unpackhi_ps(linearA, angularA), _mm_unpackhi_ps(linearB, angularB));
    const __m128 dots = _mm_add_ps(_mm_add_ps(xs, ys), zs);
    const __m128 velocities = _mm_add_ps(dots, _mm_shuffle_ps(dots, dots, _MM_SHUFFLE(2, 3, 0, 1)));
    return {_mm_cvtss_f32(velocities), _mm_cvtss_f32(_mm_movehl_ps(velocities, velocities))};
}

// Bullet's btSolverBody::internalApplyImpulse (and its push form), its products taken in the same
// order; the fourth lane is left as it was.
template <class Pass>
void ApplyImpulse(btSolverBody& body, const btVector3& normal, const btVector3& angularComponent, btScalar impulse)
{
    if (!body.m_originalBody) return;
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 amount = _mm_set1_ps(impulse);
    const __m128 linear = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.m_invMass)), amount),
                                     Load(body.m_linearFactor));
    const __m128 angular = _mm_mul_ps(Load(angularComponent), _mm_mul_ps(amount, Load(body.m_angularFactor)));
    btVector3& linearVelocity = Pass::Linear(body);
    btVector3& angularVelocity = Pass::Angular(body);
    _mm_storeu_ps(linearVelocity.m_floats, _mm_add_ps(Load(linearVelocity), _mm_and_ps(linear, xyz)));
    _mm_storeu_ps(angularVelocity.m_floats, _mm_add_ps(Load(angularVelocity), _mm_and_ps(angular, xyz)));
}

#else

template <class Pass>
RowVelocities VelocitiesAlong(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row)
{
    return {row.m_contactNormal1.dot(Pass::Linear(bodyA)) + row.m_relpos1CrossNormal.dot(Pass::Angular(bodyA)),
            row.m_contactNormal2.dot(Pass::Linear(bodyB)) + row.m_relpos2CrossNormal.dot(Pass::Angular(bodyB))};
}

template <class Pass>
void ApplyImpulse(btSolverBody& body, const btVector3& normal, const btVector3& angularComponent, btScalar impulse)
{
    if (!body.m_originalBody) return;
    Pass::Linear(body) += normal * body.m_invMass * impulse * body.m_linearFactor;
    Pass::Angular(body) += angularComponent * (impulse * body.m_angularFactor);
}

#endif

// The change of the row's impulse that would bring the bodies to its target velocity, before its
// limits.
template <class Pass>
btScalar UnclampedImpulse(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row)
{
    const RowVelocities velocities = VelocitiesAlong<Pass>(bodyA, bodyB, row);
    btScalar impulse = Pass::Target(row) - Pass::Applied(row) * row.m_cfm;
    impulse -= velocities.a * row.m_jacDiagABInv;
    impulse -= velocities.b * row.m_jacDiagABInv;
    return impulse;
}

// The row's residual as Bullet measures it (in double, as Bullet's rows do).
btScalar Residual(const btSolverConstraint& row, btScalar impulse)
{
    return static_cast<btScalar>(impulse * (1.0 / row.m_jacDiagABInv));
}

template <class Pass>
btScalar Apply(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row, btScalar impulse)
{
    ApplyImpulse<Pass>(bodyA, row.m_contactNormal1, row.m_angularComponentA, impulse);
    ApplyImpulse<Pass>(bodyB, row.m_contactNormal2, row.m_angularComponentB, impulse);
    return Residual(row, impulse);
}

btScalar SolveRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row)
{
    btScalar impulse = UnclampedImpulse<VelocityPass>(bodyA, bodyB, row);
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
    return Apply<VelocityPass>(bodyA, bodyB, row, impulse);
}

// A contact row only ever pushes: it has no upper limit.
template <class Pass>
btScalar SolvePushRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row)
{
    btScalar impulse = UnclampedImpulse<Pass>(bodyA, bodyB, row);
    btScalar& applied = Pass::Applied(row);
    const btScalar total = applied + impulse;
    if (total < row.m_lowerLimit) {
        impulse = row.m_lowerLimit - applied;
        applied = row.m_lowerLimit;
    } else {
        applied = total;
    }
    return Apply<Pass>(bodyA, bodyB, row, impulse);
}

// Only a contact that overlaps deeply enough has a push to give.
btScalar SolvePenetrationRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row)
{
    if (!row.m_rhsPenetration) return Residual(row, 0.0f);
    return SolvePushRow<PenetrationPass>(bodyA, bodyB, row);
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
        solve(SolvePushRow<VelocityPass>, m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[i]]);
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

void ContactSolver::solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject**, int, btPersistentManifold**, int,
                                                                  btTypedConstraint**, int,
                                                                  const btContactSolverInfo& info, btIDebugDraw*)
{
    if (!info.m_splitImpulse) return;
    // As Bullet does: passes over the contacts until none pushes any more, or the passes run out.
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
        btScalar residual = 0;
        for (int i = 0; i < m_tmpSolverContactConstraintPool.size(); ++i) {
            const btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[i]];
            const btScalar rowResidual = SolvePenetrationRow(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                                             m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
            residual = btMax(residual, rowResidual * rowResidual);
        }
        if (residual <= info.m_leastSquaresResidualThreshold || iteration >= info.m_numIterations - 1) break;
    }
}

} // namespace engine

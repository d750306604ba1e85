#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// Bullet's sequential impulse solver with row solvers built into the engine. The library as
// packaged has only its plain scalar rows (its vector ones are compiled out), and a step spends
// most of its solving time in them; ours do the same arithmetic in the same order, so every row
// ends with the very impulses and velocity changes Bullet's own would give, in fewer instructions.
class ContactSolver : public btSequentialImpulseConstraintSolver {
public:
    // A row of any limits (friction, rolling resistance); returns the row's squared-residual
    // measure the way Bullet's rows do.
    static btScalar SolveRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row);
    // A contact row, which only ever pushes.
    static btScalar SolvePushRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row);

protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
};

} // namespace engine

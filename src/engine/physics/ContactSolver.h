#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// Bullet's sequential impulse solver with its passes over contact rows done by the engine. The
// library as packaged solves every row through its plain scalar routine behind a function pointer
// and a member call, and a step spends most of its solving time there, for a handful of rows. Our
// passes (the solve and the split-impulse one) take the same rows in the same order with the same
// arithmetic, so every pass ends with the very impulses and velocity changes Bullet's would give,
// in fewer instructions; and the set-up leaves out what could never push. Joints, and the shuffled
// or interleaved orders Bullet offers, stay with Bullet's own solve pass.
class ContactSolver : public btSequentialImpulseConstraintSolver {
protected:
    void convertContacts(btPersistentManifold** manifolds, int numManifolds, const btContactSolverInfo& info) override;
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                  int numConstraints, const btContactSolverInfo& info,
                                  btIDebugDraw* debugDrawer) override;
    void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                       btPersistentManifold** manifolds, int numManifolds,
                                                       btTypedConstraint** constraints, int numConstraints,
                                                       const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
};

} // namespace engine

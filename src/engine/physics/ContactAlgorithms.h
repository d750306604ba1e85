#pragma once

#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Our contact generation for the pairs of primitives Bullet would otherwise hand to its general
// convex algorithm (capsule-box, capsule-capsule, sphere-box, sphere-capsule), registered with a
// dispatcher for contacts and for the overlap tests of queries; and trigger pairs of primitives
// keeping their contacts while both objects stand still (a trigger only needs to know whether the
// two overlap, and the answer cannot change then). The dispatcher must not outlive this.
class ContactAlgorithms {
public:
    // The room one pair's algorithm needs in the dispatcher's pool: the configuration has to be
    // made with at least this as its custom element size.
    static std::size_t LargestAlgorithm();

    ContactAlgorithms(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration);
    ~ContactAlgorithms();
    ContactAlgorithms(const ContactAlgorithms&) = delete;
    ContactAlgorithms& operator=(const ContactAlgorithms&) = delete;

private:
    std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> functions_;
};

} // namespace engine

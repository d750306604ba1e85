#pragma once

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

enum class Space { World, Self };

// Position, rotation and scale of a game object, relative to its parent, and the ordered list of
// its children. World values are derived on demand and cached until something above changes.
class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 position() const { return Vector3(localToWorldMatrix()[3]); }
    Quaternion rotation() const
    {
        if (dirty_) RefreshWorld();
        return worldRotation_;
    }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    Vector3 forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
    Vector3 right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
    Vector3 up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
    void SetForward(const glm::vec3& direction) { SetRotation(Quaternion::LookRotation(direction)); }

    const glm::mat4& localToWorldMatrix() const
    {
        if (dirty_) RefreshWorld();
        return localToWorld_;
    }
    glm::mat4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const glm::vec3& point) const;
    Vector3 InverseTransformPoint(const glm::vec3& point) const;
    Vector3 TransformDirection(const glm::vec3& direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(const glm::vec3& direction) const;
    Vector3 TransformVector(const glm::vec3& vector) const;
    Vector3 InverseTransformVector(const glm::vec3& vector) const;

    void Translate(const glm::vec3& translation, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp = Vector3::up);
    void LookAt(const Transform& target, const glm::vec3& worldUp = Vector3::up) { LookAt(target.position(), worldUp); }

    Transform* parent() const { return parent_; }
    // Re-parents (nullptr makes it a root of its scene). With worldPositionStays the object keeps
    // its place in the world; otherwise it keeps its local values. Refused when it would make a cycle.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    void DetachChildren();

    // Grows with every change of position, rotation, scale or sibling order here or above, and
    // never goes back, so that several engine parts (physics, navigation) can each tell whether a
    // transform moved since they last looked: any such change makes it differ from every value
    // read before. It is the latest change stamp along the parent chain, worked out with the
    // world values, so that a change never has to visit the (often large) hierarchy below.
    std::uint64_t changeCount() const
    {
        if (dirty_) RefreshWorld();
        return worldStamp_;
    }
    // Counts the relinkings of this transform or one above it (new parents, new roots), so that
    // whoever caches what lies above a transform can tell when to look again.
    std::uint64_t lineageChanges() const { return lineageChanges_; }

private:
    friend class GameObject;
    friend class Runtime;
    // Records a change of this transform's own values or place.
    void MarkDirty();
    // Works out the world values again, and first those of any parent whose own are stale.
    void RefreshWorld() const;
    // Drops the cached world values here and below. A transform whose cache is already stale has
    // a stale cache everywhere below (a cache is only ever refreshed after its parent's), so the
    // walk stops there.
    void InvalidateWorldCache();
    void MarkRelinked();
    // Takes this transform out of its parent's children or its scene's roots.
    void Unlink();
    // Puts it back at `index` of the same list (clamped), with `parent` as its new parent.
    void Link(Transform* parent, Scene* scene, int index);

    Vector3 localPosition_{0.0f, 0.0f, 0.0f};
    Quaternion localRotation_;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // The local values as a matrix, kept while only something above changes.
    mutable glm::mat4 localMatrix_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable Quaternion worldRotation_;
    mutable bool dirty_ = true;
    mutable bool localStale_ = true;
    std::uint64_t changeStamp_ = 0; // stampsIssued_ when this transform last changed itself
    // The latest changeStamp_ along the parent chain when the world values were worked out; while
    // they are valid nothing in the chain has changed since.
    mutable std::uint64_t worldStamp_ = 0;
    std::uint64_t lineageChanges_ = 0;

    static inline std::uint64_t stampsIssued_ = 0;
};

} // namespace engine

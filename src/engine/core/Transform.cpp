/*
 * Places objects in a tree and works out their world position, rotation and matrix from local
 * values. Setters write only local values, take a new change stamp and mark the world cache stale
 * here and below; the next read rebuilds it, parents first. World-space setters convert their
 * input through the parent and store the local result. Changes of parent or sibling order go
 * through Unlink and then Link, which keep the child and root lists in step, and end in MarkDirty.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

// The stamp is taken even when the cache is already stale, so the next refresh still shows a new
// change count. Stamps come from one counter shared by all transforms: if a parent has 5 and its
// child 7, a change to the parent takes at least 8, and the child then reports that too.
void Transform::MarkDirty()
{
    localStale_ = true;
    changeStamp_ = ++stampsIssued_;
    if (!dirty_) InvalidateWorldCache();
}

void Transform::InvalidateWorldCache()
{
    dirty_ = true;
    for (Transform* child : children_)
        if (!child->dirty_) child->InvalidateWorldCache();
}

// Unlike the cache walk, this one visits the whole subtree, because a count must rise even where
// the world values are already stale.
void Transform::MarkRelinked()
{
    ++lineageChanges_;
    for (Transform* child : children_) child->MarkRelinked();
}

void Transform::SetLocalPosition(const glm::vec3& position)
{
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation)
{
    // RefreshWorld turns this into a matrix as a pure rotation, which needs unit length; otherwise
    // it would add scale.
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale)
{
    localScale_ = scale;
    MarkDirty();
}

void Transform::RefreshWorld() const
{
    if (localStale_) {
        // Translation, rotation and scale composed straight into one matrix.
        const glm::mat3 turn = glm::mat3_cast(glm::quat(localRotation_));
        // Scaling the rotation's columns applies scale first, then rotation, then position. With
        // scale 2, no rotation and position (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
        localMatrix_ = glm::mat4(glm::vec4(turn[0] * localScale_.x, 0.0f), glm::vec4(turn[1] * localScale_.y, 0.0f),
                                 glm::vec4(turn[2] * localScale_.z, 0.0f), glm::vec4(glm::vec3(localPosition_), 1.0f));
        localStale_ = false;
    }
    if (parent_) {
        // Climbs only as far as the nearest ancestor with a valid cache, since a valid cache means
        // that everything above it is valid too.
        if (parent_->dirty_) parent_->RefreshWorld();
        localToWorld_ = parent_->localToWorld_ * localMatrix_;
        // Rotation is combined separately from the matrix, whose columns also carry scale.
        // Normalizing keeps rounding errors from building up down a deep chain.
        worldRotation_ = glm::normalize(glm::quat(parent_->worldRotation_) * glm::quat(localRotation_));
        worldStamp_ = std::max(changeStamp_, parent_->worldStamp_);
    } else {
        localToWorld_ = localMatrix_;
        worldRotation_ = localRotation_;
        worldStamp_ = changeStamp_;
    }
    dirty_ = false;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Multiplies scales axis by axis up to the root, uncached and ignoring rotation: 3 under a parent
// of 2 gives 6. Where a turned child sits under an unevenly scaled parent, this only approximates
// the matrix.
Vector3 Transform::lossyScale() const
{
    return parent_ ? Vector3(glm::vec3(parent_->lossyScale()) * glm::vec3(localScale_)) : localScale_;
}

void Transform::SetPosition(const glm::vec3& position)
{
    SetLocalPosition(parent_ ? glm::vec3(parent_->InverseTransformPoint(position)) : position);
}

void Transform::SetRotation(const glm::quat& rotation)
{
    SetLocalRotation(parent_ ? glm::inverse(glm::quat(parent_->rotation())) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation)
{
    // One change, not two: marking a large hierarchy below is the dear part.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(glm::quat(parent_->rotation())) * rotation : rotation);
    localPosition_ = parent_ ? glm::vec3(parent_->InverseTransformPoint(position)) : position;
    MarkDirty();
}

Vector3 Transform::TransformPoint(const glm::vec3& point) const
{
    // A fourth component of 1 lets the matrix's translation apply; TransformVector passes 0 to
    // leave it out while keeping rotation and scale.
    return Vector3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const glm::vec3& point) const
{
    return Vector3(worldToLocalMatrix() * glm::vec4(point, 1.0f));
}

Vector3 Transform::InverseTransformDirection(const glm::vec3& direction) const
{
    // Uses rotation alone, so the length of the direction is kept whatever the scale.
    return glm::inverse(glm::quat(rotation())) * direction;
}

Vector3 Transform::TransformVector(const glm::vec3& vector) const
{
    return Vector3(localToWorldMatrix() * glm::vec4(vector, 0.0f));
}

Vector3 Transform::InverseTransformVector(const glm::vec3& vector) const
{
    return Vector3(worldToLocalMatrix() * glm::vec4(vector, 0.0f));
}

void Transform::Translate(const glm::vec3& translation, Space relativeTo)
{
    // Self follows the object's axes but not its scale, so a translation of length 2 moves it 2
    // world units even when it is scaled.
    const glm::vec3 offset = relativeTo == Space::Self ? glm::vec3(TransformDirection(translation)) : translation;
    SetPosition(glm::vec3(position()) + offset);
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo)
{
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left of the world rotation.
    if (relativeTo == Space::Self) SetLocalRotation(glm::quat(localRotation_) * glm::quat(turn));
    else SetRotation(glm::quat(turn) * glm::quat(rotation()));
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space relativeTo)
{
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) SetLocalRotation(glm::quat(localRotation_) * glm::quat(turn));
    else SetRotation(glm::quat(turn) * glm::quat(rotation()));
}

// Swings the position about the point and turns the object by the same amount. Half a turn about
// the y axis through the origin takes (1, 0, 0) to (-1, 0, 0).
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees)
{
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    const glm::vec3 offset = glm::vec3(position()) - point;
    SetPositionAndRotation(point + glm::quat(turn) * offset, glm::quat(turn) * glm::quat(rotation()));
}

void Transform::LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp)
{
    const glm::vec3 direction = worldPosition - glm::vec3(position());
    // Closer than about a millionth of a unit there is no usable direction, so the rotation stays
    // as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Transform& Transform::root()
{
    Transform* top = this;
    while (top->parent_) top = top->parent_;
    return *top;
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    // The search starts at this transform, so it counts as its own child; SetParent relies on that
    // to refuse an object as its own parent.
    for (const Transform* at = this; at; at = at->parent_)
        if (at == &ancestor) return true;
    return false;
}

// Only the list entry goes; parent_ and rootScene_ keep their values until Link sets them, which
// lets SetSiblingIndex hand parent_ back.
void Transform::Unlink()
{
    if (parent_) {
        std::erase(parent_->children_, this);
    } else if (Scene* scene = gameObject().rootScene_) {
        std::erase(scene->roots_, &gameObject());
    }
}

// Expects Unlink to have run, or the transform would be listed twice. rootScene_ is set only on
// roots, and `scene` is used only when there is no parent. World values are not marked stale here;
// callers do that with MarkDirty.
void Transform::Link(Transform* parent, Scene* scene, int index)
{
    MarkRelinked();
    parent_ = parent;
    if (parent) {
        gameObject().rootScene_ = nullptr;
        auto& list = parent->children_;
        list.insert(list.begin() + std::clamp(index, 0, static_cast<int>(list.size())), this);
    } else {
        gameObject().rootScene_ = scene;
        auto& list = scene->roots_;
        list.insert(list.begin() + std::clamp(index, 0, static_cast<int>(list.size())), &gameObject());
    }
}

int Transform::GetSiblingIndex() const
{
    if (parent_) {
        const auto& list = parent_->children_;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    const Scene* scene = gameObject().rootScene_;
    if (!scene) return 0;
    const auto& list = scene->roots_;
    return static_cast<int>(std::find(list.begin(), list.end(), &gameObject()) - list.begin());
}

// The index counts in the finished list: moving A to 1 in A, B, C gives B, A, C.
void Transform::SetSiblingIndex(int index)
{
    Scene* scene = gameObject().scene();
    Unlink();
    Link(parent_, scene, index);
    // A new sibling order changes what is drawn over what, so watchers must see it.
    MarkDirty();
}

void Transform::SetAsLastSibling()
{
    // The size is one past the last place once this entry is unlinked, and Link clamps it: with
    // three siblings, 3 becomes 2.
    SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : static_cast<int>(gameObject().scene()->roots_.size()));
}

Transform* Transform::Find(std::string_view path) const
{
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name() != first) continue;
        if (slash == std::string_view::npos) return child;
        // Siblings may share a name, so a failed branch doesn't end the search: for "Arm/Hand", a
        // second "Arm" is tried when the first has no "Hand".
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("'{}' can't become a child of its own descendant '{}'", name(), parent->name());
        return;
    }
    // Read before relinking, because these values still depend on the old parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    Scene* scene = gameObject().scene();

    Unlink();
    Link(parent, scene, parent ? parent->childCount() : static_cast<int>(scene->roots_.size()));

    if (worldPositionStays) {
        // The fields are written directly, so that the single MarkDirty below covers the whole
        // move.
        localRotation_ = parent ? Quaternion(glm::normalize(glm::inverse(glm::quat(parent->rotation())) *
                                                            glm::quat(worldRotation)))
                                : worldRotation;
        localPosition_ = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        const glm::vec3 parentScale = parent ? glm::vec3(parent->lossyScale()) : glm::vec3(1.0f);
        // Divides out the new parent's scale: world scale 6 under a parent of 2 becomes 3. An axis
        // where the parent's scale is 0 can't be divided and takes the world scale itself.
        localScale_ = glm::vec3(
            parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
            parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
            parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z);
    }
    // Needed even when the local values stay, since the world values now hang on another parent.
    // The fresh stamp also keeps the change count from falling under a parent with older stamps.
    MarkDirty();

    GameObject& object = gameObject();
    // An object is active only if its own flag and the new parent allow it, so moving an active
    // one under an inactive parent deactivates it. This comes last, once the new links and local
    // values are in place.
    const bool nowActive = object.activeSelf() && (!parent || parent->gameObject().activeInHierarchy());
    if (nowActive && !object.activeInHierarchy()) object.Activate();
    else if (!nowActive && object.activeInHierarchy()) object.Deactivate();
}

void Transform::DetachChildren()
{
    // A copy, because each SetParent removes the child from children_ during the loop.
    const auto children = children_;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

} // namespace engine

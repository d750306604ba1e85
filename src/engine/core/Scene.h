#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name and its root objects in order. The runtime keeps the active scene and a
// scene for persistent objects that survive every load.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    bool isLoaded() const { return loaded_; }

private:
    friend class GameObject;
    friend class Transform;
    friend class Runtime;

    std::string name_;
    std::vector<GameObject*> roots_;
    bool loaded_ = true;
};

} // namespace engine

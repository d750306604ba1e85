/*
 * Turns an exception from scene loading into a message on stderr and a bool, leaving the choice of
 * exit code to the caller.
 */
#include "app/SceneStart.h"

#include "engine/data/SceneManager.h"

#include <cstdio>
#include <exception>

namespace app {

bool SceneStart::Load(const std::string& scene)
{
    try {
        engine::SceneManager::LoadScene(scene);
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: the scene '%s' could not be loaded:\n%s\n", scene.c_str(), error.what());
        return false;
    }
}

} // namespace app

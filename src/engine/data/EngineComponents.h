#pragma once

namespace engine {

// Makes the engine's own components nameable in scenes and templates. Called once at start-up
// (the program and the test fixtures call it; calling it again does nothing).
void RegisterEngineComponents();

} // namespace engine

#pragma once

namespace game {

// Makes the game's components nameable in scenes and templates (the engine's come with them).
void RegisterGameComponents();

} // namespace game

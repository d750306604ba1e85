#pragma once

namespace engine {

// Settings the game asks of the platform that runs it.
class Application {
public:
    // Frames per second the platform's frame loop aims for; -1 leaves it to the platform
    // (the display's refresh, or as fast as it goes headless with a fixed step).
    static inline int targetFrameRate = -1;
    // The game runs without a display or audio device: nothing is drawn or heard, so work that
    // only feeds pictures and sounds may be left out. Play must not depend on it.
    static inline bool isBatchMode = false;
};

} // namespace engine

#pragma once

namespace engine {

// Settings the game asks of the platform that runs it.
class Application {
public:
    // Frames per second the platform's frame loop aims for; -1 leaves it to the platform
    // (the display's refresh, or as fast as it goes headless with a fixed step).
    static inline int targetFrameRate = -1;
};

} // namespace engine

#pragma once

#include <memory>

namespace engine {

// The phone platform's rate-this-app prompt. The local stand-in only notes in the log that the
// prompt would have opened; tests install their own to see it.
class RatingPrompt {
public:
    virtual ~RatingPrompt() = default;

    virtual void Open() = 0;

    static RatingPrompt& Shared();
    // Installs the process-wide prompt and returns the previous one; null restores the stand-in.
    static std::unique_ptr<RatingPrompt> InstallShared(std::unique_ptr<RatingPrompt> prompt);
};

} // namespace engine

#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// The phone platform's analytics facility. The local stand-in appends every event as one JSON
// line ({"time": seconds since 1970, "name": ..., "parameters": {...}}) to a file, so that tests and support can
// read what a run reported. Events are never sent anywhere.
class Analytics {
public:
    using Value = std::variant<std::int64_t, double, std::string>;
    using Parameters = std::vector<std::pair<std::string, Value>>;

    // The facility's standard level-up event and its parameters.
    static constexpr const char* kEventLevelUp = "level_up";
    static constexpr const char* kParameterCharacter = "character";
    static constexpr const char* kParameterLevel = "level";

    // What the facility's dependency check answers.
    enum class DependencyStatus { Available, UnavailableOther };

    virtual ~Analytics() = default;

    virtual void LogEvent(std::string_view name, const Parameters& parameters) = 0;
    // Checks (and where it can, repairs) what the facility needs before it can report.
    virtual DependencyStatus CheckAndFixDependencies() = 0;

    // The process-wide facility; until one is installed, events are dropped.
    static Analytics& Shared();
    // Installs the process-wide facility and returns the previous one; null restores the default.
    static std::unique_ptr<Analytics> InstallShared(std::unique_ptr<Analytics> analytics);

    static const char* StatusName(DependencyStatus status);
};

// The stand-in over a JSON-lines file, opened for appending at every event so that a killed
// process loses nothing that was already reported.
class JsonLinesAnalytics : public Analytics {
public:
    explicit JsonLinesAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

    // The events file inside a data folder.
    static std::filesystem::path EventsFile(const std::filesystem::path& dataDirectory);

    void LogEvent(std::string_view name, const Parameters& parameters) override;
    // Available when the file can be opened for appending.
    DependencyStatus CheckAndFixDependencies() override;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    bool reportedFailure_ = false;
};

} // namespace engine

#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

// Plain log lines. Everything goes to stderr by default, so that stdout stays free for the
// program's own output (JSON summaries, prefs dumps).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line);
    static void Error(std::string_view line);

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args)
    {
        Info(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args)
    {
        Error(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }

    // A disabled log drops every line (a release build may switch logging off).
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Replaces where lines go; an empty sink restores stderr. Returns the previous sink.
    static Sink SetSink(Sink sink);
};

// Collects log lines while it lives (tests, tools); restores the previous sink afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& infos() const { return infos_; }
    const std::vector<std::string>& errors() const { return errors_; }
    bool Contains(std::string_view fragment) const;

private:
    Log::Sink previous_;
    std::vector<std::string> infos_;
    std::vector<std::string> errors_;
};

} // namespace engine

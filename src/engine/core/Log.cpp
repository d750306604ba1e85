/*
 * Sends log lines to one shared sink, or to stderr when none is set, and lets LogCapture take that
 * sink over for its lifetime.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
// A function-local static is built on first use, so logging works even during the start-up of
// other globals.
Log::Sink& CurrentSink()
{
    static Log::Sink sink;
    return sink;
}

bool& Enabled()
{
    static bool enabled = true;
    return enabled;
}

void Write(LogLevel level, std::string_view line)
{
    if (!Enabled()) return;
    if (auto& sink = CurrentSink()) {
        sink(level, line);
        return;
    }
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(line.size()),
                 line.data());
}
} // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::SetEnabled(bool enabled) { Enabled() = enabled; }
bool Log::IsEnabled() { return Enabled(); }

Log::Sink Log::SetSink(Sink sink)
{
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture()
{
    // The sink holds `this`, so nested captures must end in reverse order to restore the right
    // one.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view line) {
        (level == LogLevel::Error ? errors_ : infos_).emplace_back(line);
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view fragment) const
{
    for (const auto* lines : {&infos_, &errors_})
        for (const auto& line : *lines)
            if (line.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace engine

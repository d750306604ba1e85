// Feeds arbitrary bytes to JsonReader and checks it against nlohmann's parser: both must agree on
// what is valid JSON (except for what we reject on purpose) and on the values read.
#include "engine/data/JsonError.h"
#include "engine/data/JsonReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::optional<engine::JsonValue> ours;
    std::optional<engine::JsonError> error;
    try {
        ours = engine::JsonReader::Parse(text, "fuzz.json");
    } catch (const engine::JsonError& e) {
        error = e;
    }

    // A raw NUL is never valid JSON, but nlohmann takes it for the end of the input, so the
    // comparison would be meaningless.
    if (text.find('\0') != std::string_view::npos) {
        Check(!ours);
        return 0;
    }
    const nlohmann::json theirs = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);

    if (ours) {
        Check(!theirs.is_discarded());
        const nlohmann::json converted = ours->ToNlohmann();
        Check(converted == theirs);
        // Whatever nlohmann writes from our values must read back the same.
        Check(engine::JsonReader::Parse(converted.dump(), "dump.json").ToNlohmann() == converted);
        return 0;
    }

    // The error points inside the text.
    const auto lineBreaks = std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r');
    Check(error->line() >= 1 && error->line() <= lineBreaks + 1);
    Check(error->column() >= 1 && static_cast<std::size_t>(error->column()) <= size + 1);
    Check(std::strncmp(error->what(), "fuzz.json:", 10) == 0);
    // Rejecting what nlohmann accepts is only right for our deliberate extra rules.
    if (!theirs.is_discarded()) {
        const std::string_view reason = error->reason();
        Check(reason.starts_with("duplicate key") || reason.starts_with("nesting deeper"));
    }
    return 0;
}

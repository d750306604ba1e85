/*
 * Turns JSON text into a JsonValue tree in one forward pass by recursive descent. ParseValue picks
 * a parser from the next character, and the array and object parsers call it again for what they
 * contain. They all advance one shared cursor, p_, and the line fields are kept in step with it so
 * that Here can give a position at any moment. The first mistake throws JsonError and ends the
 * parse; there is no recovery.
 */
#include "engine/data/JsonReader.h"

#include "engine/data/JsonError.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <iterator>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Wider than JSON itself needs: it lets ParseWord gather a whole wrong word such as NaN for its
// message, and lets ParseNumber notice letters stuck to a number.
bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_';
}

// Length of the well-formed UTF-8 sequence starting at `at`, or 0 when it is malformed
// (overlong forms, surrogates, code points past U+10FFFF, truncated or stray continuation bytes).
int Utf8SequenceLength(const char* at, const char* end)
{
    const auto byte = [&](int i) { return static_cast<unsigned char>(at[i]); };
    const auto available = end - at;
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    int length;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    // C0 and C1 could start nothing but overlong two-byte forms, so two-byte leads begin at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would be overlong; after ED one above 9F would encode a
        // surrogate.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 a second byte below 90 would spell a code point under U+10000 in four bytes;
        // after F4 one above 8F would go past U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Has to come before the reads below, which would otherwise run past `end` on a truncated
    // sequence.
    if (available < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (int i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

// Checks nothing itself: it needs a sequence that Utf8SequenceLength accepted, and the length it
// gave. For E2 82 AC the parts are 2 << 12, 2 << 6 and 2C, which make U+20AC.
std::uint32_t DecodeUtf8(const char* at, int length)
{
    const auto byte = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(at[i])); };
    switch (length) {
    case 1: return byte(0);
    case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default: return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    }
}

// ParseEscape has joined or rejected surrogates before calling, so codePoint is at most U+10FFFF
// and can be encoded. U+00E9 takes the second branch and becomes C3 A9.
void AppendUtf8(std::string& out, std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | codePoint >> 6);
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | codePoint >> 12);
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | codePoint >> 18);
        out += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// A key as it should appear in a message: quoted, escaped, and cut short so that a hostile
// megabyte-long key does not become a megabyte-long error.
std::string QuoteKey(std::string_view key)
{
    constexpr int MaxShown = 48;
    std::string out = "\"";
    int shown = 0;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        // Counts just the bytes that start a character, so the cut cannot split a UTF-8 sequence.
        // A key of 48 characters is shown whole; the start of a 49th is replaced by the dots.
        if ((c & 0xC0) != 0x80 && shown++ == MaxShown) {
            out += "...";
            break;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += fmt::format("\\u{:04X}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

// Objects bigger than this get a hash set for the duplicate-key check; below it a scan is faster.
constexpr std::size_t DuplicateScanLimit = 16;

// One Parser reads one document, since the cursor, line state and stacks are never reset. It keeps
// views of the text and the source name, so both must outlive it.
class Parser {
public:
    Parser(std::string_view text, std::string_view source)
        : p_(text.data()), end_(text.data() + text.size()), lineStart_(p_), source_(source)
    {
    }

    JsonValue ParseDocument()
    {
        // The mark takes up no column: lineStart_ moves along with p_, so the character after it
        // is at 1:1.
        if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") {
            p_ += 3;
            lineStart_ = p_;
        }
        SkipWhitespace();
        if (p_ == end_) Fail(Here(), "the document is empty");
        JsonValue root = ParseValue(0);
        SkipWhitespace();
        if (p_ != end_) Fail(Here(), fmt::format("unexpected {} after the end of the document", Describe(p_)));
        return root;
    }

private:
    // The column counts code points. Bytes past the line start minus the continuation bytes
    // already passed; continuation bytes only occur inside strings, which count them as they go.
    JsonLocation Here() const
    {
        // If a line starts with "é": the colon is 4 bytes in and one continuation byte has been
        // passed, so its column is 4 - 1 + 1 = 4.
        return {line_, static_cast<int>(p_ - lineStart_) - lineContinuationBytes_ + 1};
    }

    // Being noreturn lets callers use it as the last statement of a switch case or of a function
    // that returns a value.
    [[noreturn]] void Fail(JsonLocation at, std::string_view reason) const { throw JsonError(source_, at, reason); }

    // Reads *at, so callers must rule out the end of the text first. A whole non-ASCII character
    // is named by its code point, a broken sequence by its first byte.
    std::string Describe(const char* at) const
    {
        const auto c = static_cast<unsigned char>(*at);
        if (c >= 0x20 && c < 0x7F) return fmt::format("'{}'", static_cast<char>(c));
        const int length = Utf8SequenceLength(at, end_);
        if (length == 0) return fmt::format("byte 0x{:02X}", c);
        return fmt::format("character U+{:04X}", DecodeUtf8(at, length));
    }

    // Call it with p_ already past the line break, because that place becomes column 1 of the new
    // line.
    void NewLine()
    {
        ++line_;
        lineStart_ = p_;
        lineContinuationBytes_ = 0;
    }

    void SkipWhitespace()
    {
        while (p_ != end_) {
            const char c = *p_;
            if (c == ' ' || c == '\t') {
                ++p_;
            } else if (c == '\n') {
                ++p_;
                NewLine();
            } else if (c == '\r') {
                // CR LF is taken as one break, so that such files do not count each line twice; a
                // lone CR is a break as well.
                ++p_;
                if (p_ != end_ && *p_ == '\n') ++p_;
                NewLine();
            } else {
                return;
            }
        }
    }

    bool At(char c) const { return p_ != end_ && *p_ == c; }

    // Expects whitespace to be skipped already.
    JsonValue ParseValue(int depth)
    {
        // Taken before anything is consumed, because a value's location is where it starts.
        const JsonLocation at = Here();
        if (p_ == end_) Fail(at, "unexpected end of input, expected a value");
        switch (*p_) {
        // depth is the number of containers around the value: the root has 0, so an outermost
        // array or object is parsed with 1.
        case '{': return ParseObject(depth + 1, at);
        case '[': return ParseArray(depth + 1, at);
        case '"': return JsonValue::MakeString(ParseString(at), at);
        case '-':
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9': return ParseNumber(at);
        case '/': Fail(at, "comments are not allowed");
        case '\'': Fail(at, "strings must be in double quotes");
        case '+': Fail(at, "a number may not start with '+'");
        case '.': Fail(at, "a number needs a digit before '.'");
        default: break;
        }
        // Digits were handled by the switch, so this is a letter or an underscore.
        if (IsWordChar(*p_)) return ParseWord(at);
        Fail(at, fmt::format("unexpected {}, expected a value", Describe(p_)));
    }

    JsonValue ParseWord(JsonLocation at)
    {
        const char* start = p_;
        while (p_ != end_ && IsWordChar(*p_)) ++p_;
        const std::string_view word(start, static_cast<std::size_t>(p_ - start));
        if (word == "true") return JsonValue::MakeBool(true, at);
        if (word == "false") return JsonValue::MakeBool(false, at);
        if (word == "null") return JsonValue::MakeNull(at);
        Fail(at, fmt::format("unknown word {}, expected a value", QuoteKey(word)));
    }

    void CheckDepth(int depth, JsonLocation at) const
    {
        // Both container parsers call this before they recurse, so 256 nested levels pass and the
        // 257th fails at its opening bracket.
        if (depth > JsonReader::MaxDepth) Fail(at, fmt::format("nesting deeper than {} levels", JsonReader::MaxDepth));
    }

    JsonValue ParseArray(int depth, JsonLocation at)
    {
        CheckDepth(depth, at);
        ++p_;
        SkipWhitespace();
        if (At(']')) {
            ++p_;
            return JsonValue::MakeArray({}, at);
        }
        // Elements collect on a stack shared by all arrays and move into an exactly sized vector
        // at the end: no growth slack stays in the tree and the stack's memory is reused.
        const std::size_t base = items_.size();
        for (;;) {
            // A nested array pushes above this one's elements and removes its own before it
            // returns, so from base on there are just finished elements of this array. base is an
            // index because the stack may reallocate while it grows.
            items_.push_back(ParseValue(depth));
            SkipWhitespace();
            if (p_ == end_)
                Fail(Here(), fmt::format("unexpected end of input: the array opened at {}:{} is not closed", at.line, at.column));
            if (*p_ == ']') {
                ++p_;
                break;
            }
            if (*p_ != ',') Fail(Here(), "expected ',' or ']' after an array element");
            // Kept so that the trailing comma error points at the comma and not at the bracket,
            // which may be several lines further down.
            const JsonLocation comma = Here();
            ++p_;
            SkipWhitespace();
            if (At(']')) Fail(comma, "trailing comma before ']'");
        }
        // Iterators are taken only now, when no further element can be pushed and invalidate them.
        const auto first = items_.begin() + static_cast<std::ptrdiff_t>(base);
        std::vector<JsonValue> items(std::make_move_iterator(first), std::make_move_iterator(items_.end()));
        // Removes the moved-from elements; left in place, they would end up in the enclosing
        // array.
        items_.erase(first, items_.end());
        return JsonValue::MakeArray(std::move(items), at);
    }

    JsonValue ParseObject(int depth, JsonLocation at)
    {
        CheckDepth(depth, at);
        ++p_;
        SkipWhitespace();
        if (At('}')) {
            ++p_;
            return JsonValue::MakeObject({}, at);
        }
        // members_ is shared by nested objects in the same way as items_ is by arrays: this object
        // owns the entries from base on.
        const std::size_t base = members_.size();
        std::unordered_set<std::string> seen; // filled only once the object outgrows a scan
        for (;;) {
            const JsonLocation keyAt = Here();
            if (p_ == end_) Fail(keyAt, "unexpected end of input, expected a string key");
            if (*p_ != '"') {
                if (IsWordChar(*p_) || *p_ == '\'') Fail(keyAt, "object keys must be strings in double quotes");
                Fail(keyAt, fmt::format("unexpected {}, expected a string key", Describe(p_)));
            }
            std::string key = ParseString(keyAt);
            // Runs before the value is parsed, so that a repeated key is reported at once and at
            // its own place, while the entries from base on are exactly the earlier members.
            CheckDuplicate(base, seen, key, keyAt);
            SkipWhitespace();
            if (!At(':')) Fail(Here(), fmt::format("expected ':' after the key {}", QuoteKey(key)));
            ++p_;
            SkipWhitespace();
            JsonValue value = ParseValue(depth);
            // The member goes in after its value is complete. Objects inside that value have used
            // the stack above this point and cleared it again, so the order and the ownership from
            // base on hold.
            members_.emplace_back(std::move(key), std::move(value));
            SkipWhitespace();
            if (p_ == end_)
                Fail(Here(), fmt::format("unexpected end of input: the object opened at {}:{} is not closed", at.line, at.column));
            if (*p_ == '}') {
                ++p_;
                break;
            }
            if (*p_ != ',') Fail(Here(), "expected ',' or '}' after an object member");
            const JsonLocation comma = Here();
            ++p_;
            SkipWhitespace();
            if (At('}')) Fail(comma, "trailing comma before '}'");
        }
        const auto first = members_.begin() + static_cast<std::ptrdiff_t>(base);
        std::vector<JsonValue::Member> members(std::make_move_iterator(first), std::make_move_iterator(members_.end()));
        members_.erase(first, members_.end());
        return JsonValue::MakeObject(std::move(members), at);
    }

    void CheckDuplicate(std::size_t base, std::unordered_set<std::string>& seen, const std::string& key, JsonLocation at) const
    {
        const std::size_t count = members_.size() - base;
        bool duplicate = false;
        if (count < DuplicateScanLimit) {
            for (std::size_t i = base; i < members_.size() && !duplicate; ++i) duplicate = members_[i].first == key;
        } else {
            // The set is empty just on its first use, when the earlier keys are added together.
            // After that the insert below both tests a key and records it for the next call.
            if (seen.empty())
                for (std::size_t i = base; i < members_.size(); ++i) seen.insert(members_[i].first);
            duplicate = !seen.insert(key).second;
        }
        if (duplicate) Fail(at, fmt::format("duplicate key {}", QuoteKey(key)));
    }

    // p_ is on the opening quote, whose location is `at`.
    std::string ParseString(JsonLocation at)
    {
        // Returns the decoded content and leaves p_ after the closing quote. Bytes that need no
        // decoding are appended in runs, not one by one, and `run` marks where the pending run
        // begins.
        ++p_;
        std::string out;
        const char* run = p_; // start of the bytes not yet copied to out
        for (;;) {
            // Passes over plain ASCII; it stops at a quote, a backslash, a control character or a
            // non-ASCII byte, each of which is handled below.
            while (p_ != end_) {
                const auto c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p_;
            }
            // Reported at the opening quote, since the end of the text says little about which
            // string was left open.
            if (p_ == end_) Fail(at, "unterminated string");
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return out;
            }
            if (c == '\\') {
                // The pending run must be appended before the escape adds its character, or the
                // two would change places. Then `run` restarts behind the escape, so the raw
                // escape text is not copied.
                out.append(run, p_);
                ParseEscape(out, at);
                run = p_;
            } else if (c < 0x20) {
                if (c == '\n' || c == '\r') Fail(Here(), "line break inside a string (missing closing quote?)");
                Fail(Here(), fmt::format("control character U+{:04X} inside a string must be escaped", c));
            } else {
                const int length = Utf8SequenceLength(p_, end_);
                if (length == 0) Fail(Here(), fmt::format("invalid UTF-8 (byte 0x{:02X}) in a string", c));
                // The bytes stay in the current run, as they are already valid UTF-8. Just the
                // column needs correcting: a three-byte character adds two continuation bytes and
                // so counts as one column.
                p_ += length;
                lineContinuationBytes_ += length - 1;
            }
        }
    }

    // p_ is on a backslash inside the string that starts at `stringAt`.
    void ParseEscape(std::string& out, JsonLocation stringAt)
    {
        const JsonLocation at = Here();
        // A backslash may be the last byte of the text, and then p_[1] would lie past the end.
        if (end_ - p_ < 2) Fail(stringAt, "unterminated string");
        const char escape = p_[1];
        // Moves past both characters before the switch, so that ReadHex4 starts on the first digit
        // and p_ - 1 is the character to name in the error.
        p_ += 2;
        switch (escape) {
        case '"': out += '"'; return;
        case '\\': out += '\\'; return;
        case '/': out += '/'; return;
        case 'b': out += '\b'; return;
        case 'f': out += '\f'; return;
        case 'n': out += '\n'; return;
        case 'r': out += '\r'; return;
        case 't': out += '\t'; return;
        case 'u': break;
        default: Fail(at, fmt::format("invalid escape sequence: backslash followed by {}", Describe(p_ - 1)));
        }
        std::uint32_t codePoint = ReadHex4(at);
        // A low surrogate is accepted only directly after a high one, and the block below consumes
        // it there, so one found here stands alone.
        if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) Fail(at, fmt::format("unpaired surrogate \\u{:04X}", codePoint));
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
                Fail(at, fmt::format("unpaired surrogate \\u{:04X}", codePoint));
            const JsonLocation lowAt = Here();
            p_ += 2;
            const std::uint32_t low = ReadHex4(lowAt);
            if (low < 0xDC00 || low > 0xDFFF) Fail(at, fmt::format("unpaired surrogate \\u{:04X}", codePoint));
            // Each half carries ten bits above its base. D83D and DE00 give 0x10000 + (0x3D << 10)
            // + 0x200 = 0x1F600.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, codePoint);
    }

    // Four hex digits after "\u" (whose backslash is at `at`).
    std::uint32_t ReadHex4(JsonLocation at)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i, ++p_) {
            if (p_ == end_) Fail(at, "expected four hex digits after \\u");
            const char c = *p_;
            std::uint32_t digit;
            if (IsDigit(c)) digit = static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
            else Fail(at, "expected four hex digits after \\u");
            // The highest digit comes first, so each step shifts the earlier ones up by four bits:
            // 00e9 goes through 0, 0, 0xE and 0xE9.
            value = value << 4 | digit;
        }
        return value;
    }

    // Checks the JSON grammar first, noting where the digits lie, and converts afterwards. The
    // spelling decides the stored form: 3 becomes an integer, while 3.0 and 3e0 become doubles.
    JsonValue ParseNumber(JsonLocation at)
    {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) {
            ++p_;
            if (p_ == end_ || !IsDigit(*p_)) Fail(Here(), "expected a digit after '-'");
        }
        const char* integerStart = p_;
        // Reading *p_ needs no end check: ParseValue has seen a digit here, or the check after the
        // minus sign has.
        if (*p_ == '0') {
            ++p_;
            if (p_ != end_ && IsDigit(*p_)) Fail(at, "a number may not have leading zeros");
        } else {
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        }
        const char* integerEnd = p_;
        bool integer = true;
        // With no fraction both pointers stay equal, so the range is empty for the zero count
        // further down.
        const char* fractionStart = p_;
        const char* fractionEnd = p_;
        if (At('.')) {
            integer = false;
            ++p_;
            if (p_ == end_ || !IsDigit(*p_)) Fail(Here(), "expected a digit after '.'");
            fractionStart = p_;
            while (p_ != end_ && IsDigit(*p_)) ++p_;
            fractionEnd = p_;
        }
        std::int64_t exponent = 0; // saturates; only used to tell overflow from underflow
        if (At('e') || At('E')) {
            integer = false;
            ++p_;
            bool negativeExponent = false;
            if (At('+') || At('-')) negativeExponent = *p_++ == '-';
            if (p_ == end_ || !IsDigit(*p_)) Fail(Here(), "expected a digit in the exponent");
            while (p_ != end_ && IsDigit(*p_)) {
                // Digits past this limit are skipped but still consumed. The value stays below ten
                // thousand million, so even an absurdly long exponent cannot overflow.
                if (exponent < 1'000'000'000) exponent = exponent * 10 + (*p_ - '0');
                ++p_;
            }
            if (negativeExponent) exponent = -exponent;
        }
        // "12px", "0x1F", "1.2.3": say what is wrong with the number instead of blaming a missing comma.
        if (p_ != end_ && (IsWordChar(*p_) || *p_ == '.'))
            Fail(Here(), fmt::format("unexpected {} after a number", Describe(p_)));

        if (integer) {
            const auto digits = integerEnd - integerStart;
            // Eighteen nines are still below the 64-bit limit of about 9.22e18, so the loop needs
            // no overflow check.
            if (digits <= 18) { // cannot overflow
                std::int64_t value = 0;
                for (const char* d = integerStart; d != integerEnd; ++d) value = value * 10 + (*d - '0');
                return JsonValue::MakeInteger(negative ? -value : value, at);
            }
            std::int64_t value;
            // Converts from `start`, minus sign included, because the lowest 64-bit integer has no
            // positive counterpart that could be negated afterwards.
            const auto [end, error] = std::from_chars(start, p_, value);
            if (error == std::errc() && end == p_) return JsonValue::MakeInteger(value, at);
            // too big for 64 bits: still a fine number, just not an integer
        }
        double value;
        const auto [end, error] = std::from_chars(start, p_, value);
        // from_chars gives the same error for both directions and leaves `value` unset, so the
        // direction has to be worked out from the text.
        if (error == std::errc::result_out_of_range) {
            // Either too large or too close to zero. Tiny values are rounded to zero like any
            // other rounding; too large ones cannot be represented at all.
            std::int64_t magnitude; // decimal exponent of the leading digit, roughly
            if (*integerStart != '0') {
                // 123e400 gives 3 + 400 = 403, which is positive and therefore too large.
                magnitude = (integerEnd - integerStart) + exponent;
            } else {
                const char* d = fractionStart;
                while (d != fractionEnd && *d == '0') ++d;
                // Leading zeros of the fraction push the number further down: 0.001e-400 gives
                // -400 - 2 = -402, so it is rounded to zero.
                magnitude = exponent - (d - fractionStart);
            }
            if (magnitude > 0) Fail(at, "number out of range");
            return JsonValue::MakeNumber(negative ? -0.0 : 0.0, at);
        }
        if (error != std::errc() || end != p_) Fail(at, "malformed number");
        return JsonValue::MakeNumber(value, at);
    }

    // The unread text runs from p_ up to end_, and end_ itself must not be read.
    const char* p_;
    const char* end_;
    const char* lineStart_;
    int line_ = 1;
    // Continuation bytes between lineStart_ and p_: ParseString adds them and NewLine resets them.
    int lineContinuationBytes_ = 0;
    std::string_view source_;
    // Finished contents of the containers still open, with the innermost on top. Each container
    // takes its own entries off when it closes.
    std::vector<JsonValue> items_;
    std::vector<JsonValue::Member> members_;
};

} // namespace

// Each call gets its own Parser, so calls share no state. The tree holds copies of its strings, so
// the text need not outlive the call.
JsonValue JsonReader::Parse(std::string_view text, std::string_view sourceName)
{
    return Parser(text, sourceName).ParseDocument();
}

} // namespace engine

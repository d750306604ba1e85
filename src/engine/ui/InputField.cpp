/*
 * Filters, stores and announces the text of a one-line field. Added text passes through Accept,
 * and every edit ends in Change, which updates the stored string and the shown Text together.
 * Focus gates typing and backspace: OnSelect sets it, and OnDeselect clears it and reports the end
 * of the edit. Limits count UTF-8 characters, while the string itself is held in bytes.
 */
#include "engine/ui/InputField.h"

#include "engine/data/FieldCodec.h"
#include "engine/ui/ContentCheck.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

#include <array>
#include <algorithm>
#include <cctype>

namespace engine {

namespace {
// The length of the UTF-8 sequence that starts with this byte (1 for a stray continuation
// byte, so that broken input still moves on).
std::size_t SequenceLength(unsigned char lead)
{
    // Bytes from 0xF8 up start no valid sequence; they fail here and get 1 from the next test.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::size_t CountCharacters(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += SequenceLength(static_cast<unsigned char>(text[at]))) ++count;
    return count;
}

bool IsLetter(std::string_view character)
{
    // Letters beyond ASCII (accented Latin, CJK) come as multi-byte sequences; names may use them.
    if (character.size() > 1) return true;
    const char c = character[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

// Appends one character at a time, so each rule sees what was accepted before it. As a Name, "mary
// o'neil" becomes "Mary O'neil": the second space is dropped, and the n stays small because only a
// space starts a word.
std::string InputField::Accept(std::string current, std::string_view typed) const
{
    std::size_t count = CountCharacters(current);
    for (std::size_t at = 0; at < typed.size();) {
        // A sequence cut off at the end of the input is taken as far as it goes.
        const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(typed[at])), typed.size() - at);
        std::string character(typed.substr(at, length));
        at += length;
        // Refused characters do not count towards the limit. Once it is reached nothing later can
        // fit, so the loop ends.
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        const char first = character[0];
        if (character.size() == 1 && static_cast<unsigned char>(first) < 0x20) continue; // one line, no controls
        switch (contentType) {
        case ContentType::Standard:
            break;
        case ContentType::IntegerNumber:
            // A minus counts only while nothing precedes it: "-1-2" becomes "-12".
            if (!(first >= '0' && first <= '9') && !(first == '-' && current.empty())) continue;
            break;
        case ContentType::Name: {
            const bool wordStart = current.empty() || current.back() == ' ';
            if (first == ' ') {
                if (wordStart) continue; // no leading or doubled spaces
            } else if (first == '\'') {
                if (wordStart) continue;
            } else if (!IsLetter(character)) {
                continue;
            } else if (character.size() == 1) {
                // Multi-byte letters keep the case they were typed in. The unsigned cast matters
                // because toupper and tolower are undefined for negative values.
                character[0] = wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(first)))
                                         : static_cast<char>(std::tolower(static_cast<unsigned char>(first)));
            }
            break;
        }
        }
        current += character;
        ++count;
    }
    return current;
}

void InputField::Change(std::string next, bool notify)
{
    // A listener that sets the same text again stops here instead of looping.
    if (next == text_) return;
    text_ = std::move(next);
    if (Text* shown = textComponent.get()) shown->text = text_;
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view text) { Change(Accept("", text), true); }

void InputField::SetTextWithoutNotify(std::string_view text) { Change(Accept("", text), false); }

// A field that is not interactable can be selected without focus, and then ends no edit either.
void InputField::OnSelect() { focused_ = IsInteractable(); }

void InputField::OnDeselect()
{
    if (!focused_) return;
    // Cleared before the listeners run, so one that deselects the field again cannot end the edit
    // twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnTextInput(std::string_view text)
{
    if (focused_ && IsInteractable()) Change(Accept(text_, text), true);
}

void InputField::OnBackspace()
{
    if (!focused_ || !IsInteractable() || text_.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a two-byte letter goes as a whole.
    std::size_t start = text_.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
    Change(text_.substr(0, start), true);
}

void InputField::OnSubmit()
{
    if (!focused_) return;
    EventSystem& events = EventSystem::current();
    if (events.selectedGameObject() == &gameObject()) events.SetSelectedGameObject(nullptr);
    else OnDeselect();
}

void InputField::OnEnable()
{
    Selectable::OnEnable();
    // Content sets the raw text; hold it to the same rules as typing.
    SetTextWithoutNotify(std::string(text_));
    // Change skips the shown Text when filtering altered nothing, so it is filled here in either
    // case.
    if (Text* shown = textComponent.get()) shown->text = text_;
}

void InputField::Awake()
{
    ContentCheck::Clamp("InputField", *this, "characterLimit", characterLimit, 0, 100000);
}

template <>
struct EnumNames<InputField::ContentType> {
    static constexpr std::array names{"Standard", "IntegerNumber", "Name"};
};

void InputField::Describe(FieldList<InputField> fields)
{
    Selectable::Describe(fields.Base<Selectable>());
    fields.Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("contentType", &InputField::contentType)
        .Field("textComponent", &InputField::textComponent);
}

} // namespace engine

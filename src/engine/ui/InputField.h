#pragma once

#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"
#include "engine/ui/DeselectHandler.h"
#include "engine/ui/SelectHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextInputHandler.h"

#include <string>
#include <string_view>

namespace engine {

class Text;

// A one-line text box (player name, gift code). Pressing it selects it in the event system,
// which then feeds it the typed text; characters its content type refuses are dropped and
// characterLimit (in characters, 0 for none) cuts the rest. Submitting or selecting something
// else ends the edit.
class InputField : public Selectable, public SelectHandler, public DeselectHandler, public TextInputHandler {
public:
    // IntegerNumber takes digits and a leading minus; Name takes letters, spaces and apostrophes
    // and starts every word with a capital.
    enum class ContentType { Standard, IntegerNumber, Name };

    ListenerList<const std::string&> onValueChanged;
    ListenerList<const std::string&> onEndEdit;
    Ref<Text> textComponent;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;

    const std::string& text() const { return text_; }
    // Filtered and cut like typed text; listeners hear only real changes.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    bool isFocused() const { return focused_; }

    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view text) override;
    void OnBackspace() override;
    void OnSubmit() override;
    void OnEnable() override;
    void Awake() override;

    static void Describe(FieldList<InputField> fields);

private:
    // `text_` with `typed` appended as far as the content type and the limit allow.
    std::string Accept(std::string current, std::string_view typed) const;
    void Change(std::string next, bool notify);

    std::string text_;
    bool focused_ = false;
};

} // namespace engine

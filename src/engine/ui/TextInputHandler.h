#pragma once

#include <string_view>

namespace engine {

// Receives the keyboard while its element is the selected object: typed text (UTF-8), the
// erase key and the submit key.
class TextInputHandler {
public:
    virtual ~TextInputHandler() = default;
    virtual void OnTextInput(std::string_view text) = 0;
    virtual void OnBackspace() = 0;
    virtual void OnSubmit() = 0;
};

} // namespace engine

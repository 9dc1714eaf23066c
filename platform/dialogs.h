#pragma once

// Modal message box and modal text prompt. Both block the caller until the
// player closes them; tests replace them with a scripted fake.

#include <string>

namespace platform {

enum class MessageIcon { None, Critical };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows text with an OK button only.
    virtual void message(const std::string& text, const std::string& title, MessageIcon icon) = 0;
    // Asks for one line of text; cancelling gives the empty text.
    virtual std::string prompt(const std::string& prompt, const std::string& title) = 0;
};

// The real boxes, on Qt, centred on the screen and modal to the whole program.
class QtDialogs final : public Dialogs {
public:
    void message(const std::string& text, const std::string& title, MessageIcon icon) override;
    std::string prompt(const std::string& prompt, const std::string& title) override;
};

} // namespace platform

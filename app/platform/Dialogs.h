// The one channel through which core operations talk to the person: message boxes, questions, the
// hourglass, repaint points and the soft keyboard. The Qt layer, the command-line tool and the tests each
// provide their own implementation.
#pragma once

#include <string>

namespace rozpisky {

enum class BoxKind {
    Information, // OK button, information icon
    Warning,     // OK button, exclamation icon
    Error,       // OK button, stop icon
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows a box with one OK button and waits until it is closed. Texts are UTF-8.
    virtual void message(BoxKind kind, const std::string& title, const std::string& text) = 0;
    // Asks a Yes/No question; returns true for Yes.
    virtual bool question(const std::string& title, const std::string& text) = 0;
    // Switches the hourglass cursor on or off. Calls do not nest: off always restores the normal cursor.
    virtual void hourglass(bool on) = 0;
    // Lets pending window messages be processed so the screen shows the latest texts.
    virtual void repaint() = 0;
    // Shows or hides the soft input panel.
    virtual void softKeyboard(bool show) = 0;

    void information(const std::string& title, const std::string& text) { message(BoxKind::Information, title, text); }
    void warning(const std::string& title, const std::string& text) { message(BoxKind::Warning, title, text); }
    void error(const std::string& title, const std::string& text) { message(BoxKind::Error, title, text); }
};

// Dialogs that show nothing and answer every question with No; for work without a person.
class SilentDialogs : public Dialogs {
public:
    void message(BoxKind, const std::string&, const std::string&) override {}
    bool question(const std::string&, const std::string&) override { return false; }
    void hourglass(bool) override {}
    void repaint() override {}
    void softKeyboard(bool) override {}
};

} // namespace rozpisky

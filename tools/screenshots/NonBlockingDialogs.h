// Dialogs for an unattended run: every box and question is written to a stream and nothing waits for a person.
#pragma once

#include "platform/Dialogs.h"

#include <ostream>
#include <string>
#include <vector>

namespace rozpisky::screenshots {

// Questions are answered No, so nothing is closed, printed or replaced. One question can be put on the screen as
// the program shows it (a modal Czech box): the caller then closes it, which answers No.
class NonBlockingDialogs : public Dialogs {
public:
    explicit NonBlockingDialogs(std::ostream& out) : out_(out) {}

    void message(BoxKind kind, const std::string& title, const std::string& text) override;
    bool question(const std::string& title, const std::string& text) override;
    void hourglass(bool) override {}
    void repaint() override;
    void softKeyboard(bool) override {}

    int boxes() const { return boxes_; }
    // The next question is shown in the program's own box, modally, instead of being answered at once.
    void showNextQuestion() { showNextQuestion_ = true; }

private:
    std::ostream& out_;
    int boxes_ = 0;
    bool showNextQuestion_ = false;
};

} // namespace rozpisky::screenshots

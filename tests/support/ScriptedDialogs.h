// Test fake for Dialogs: records every box and call, and answers questions from a queue.
#pragma once

#include "platform/Dialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace rozpisky::test {

struct RecordedBox {
    BoxKind kind;
    std::string title;
    std::string text;
    bool operator==(const RecordedBox&) const = default;
};

class ScriptedDialogs : public Dialogs {
public:
    void message(BoxKind kind, const std::string& title, const std::string& text) override;
    // Pops the next scripted answer; with none left, records the question and answers No.
    bool question(const std::string& title, const std::string& text) override;
    void hourglass(bool on) override;
    void repaint() override { ++repaints; }
    void softKeyboard(bool show) override { keyboardCalls.push_back(show); }

    void answer(bool yes) { answers.push_back(yes); }

    std::vector<RecordedBox> boxes;
    std::vector<RecordedBox> questions; // kind is Information for questions
    std::deque<bool> answers;
    std::vector<bool> hourglassCalls;
    std::vector<bool> keyboardCalls;
    bool hourglassOn = false;
    int repaints = 0;
    int unansweredQuestions = 0;
};

} // namespace rozpisky::test

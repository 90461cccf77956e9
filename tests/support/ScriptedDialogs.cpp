// Test fake for Dialogs.
#include "ScriptedDialogs.h"

namespace rozpisky::test {

void ScriptedDialogs::message(BoxKind kind, const std::string& title, const std::string& text) {
    boxes.push_back({kind, title, text});
}

// Records every question, then takes scripted answers front first, in the order answer() queued
// them.
bool ScriptedDialogs::question(const std::string& title, const std::string& text) {
    questions.push_back({BoxKind::Information, title, text});
    // With the queue empty, the question is counted as unanswered and answered No.
    if (answers.empty()) {
        ++unansweredQuestions;
        return false;
    }
    bool yes = answers.front();
    answers.pop_front();
    return yes;
}

// Keeps both the call history and the latest state.
void ScriptedDialogs::hourglass(bool on) {
    hourglassCalls.push_back(on);
    hourglassOn = on;
}

} // namespace rozpisky::test

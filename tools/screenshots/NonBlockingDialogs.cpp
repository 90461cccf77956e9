// Dialogs for an unattended run: every box and question is written to a stream and nothing waits for a person.
#include "NonBlockingDialogs.h"

#include "platform/ui/QtDialogs.h"

#include <QCoreApplication>

namespace rozpisky::screenshots {

void NonBlockingDialogs::message(BoxKind kind, const std::string& title, const std::string& text) {
    const char* label = kind == BoxKind::Error ? "error" : kind == BoxKind::Warning ? "warning" : "information";
    out_ << "box (" << label << ") " << title << ": " << text << "\n";
    ++boxes_;
}

bool NonBlockingDialogs::question(const std::string& title, const std::string& text) {
    ++boxes_;
    if (showNextQuestion_) {
        showNextQuestion_ = false;
        out_ << "question " << title << ": " << text << " (shown)\n";
        return QtDialogs().question(title, text);
    }
    out_ << "question " << title << ": " << text << " -> No\n";
    return false;
}

void NonBlockingDialogs::repaint() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace rozpisky::screenshots

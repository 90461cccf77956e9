// The application object of the program: the message loop with the application's default error reporting.
#pragma once

#include <QApplication>

#include <functional>
#include <string>

namespace rozpisky {

// An error that leaves an event handler without being handled there does not end the program: it is passed
// to the reporter (an error box with the text) and the message loop goes on with the next event.
class RozpiskyApplication : public QApplication {
    Q_OBJECT
public:
    using ErrorReporter = std::function<void(const std::string& text)>;

    RozpiskyApplication(int& argc, char** argv);

    // Set once the dialogs exist; without a reporter the text goes to stderr.
    void setErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    ErrorReporter reporter_;
    bool reporting_ = false; // an error while the box of another is shown goes to stderr only
};

} // namespace rozpisky

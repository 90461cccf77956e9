// The application object of the program: the message loop with the application's default error reporting.
#include "shell/ui/RozpiskyApplication.h"

#include <exception>
#include <iostream>

namespace rozpisky {

RozpiskyApplication::RozpiskyApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool RozpiskyApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        std::cerr << "rozpisky: " << e.what() << "\n";
        if (reporter_ && !reporting_) {
            reporting_ = true;
            try {
                reporter_(e.what());
            } catch (...) {
            }
            reporting_ = false;
        }
    }
    return false;
}

} // namespace rozpisky

// The program entry of rozpisky: one instance per user, then the data module, every form and the message loop.
#pragma once

#include "calculator/TNumoCalculatorDialog.h"
#include "shell/ui/TAplikace.h"

#include <QSize>

#include <chrono>
#include <functional>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rozpisky {

class Dialogs;
class SingleInstance;

class ProgramEntry {
public:
    // The program directory the command line and the environment name: "--dir DIR" (or "--dir=DIR"), else
    // ROZPISKY_DIR when set and not empty, else the executable's directory. Other arguments are left to Qt.
    struct Arguments {
        std::filesystem::path programDir;
        std::string error; // not empty when the command line is not usable ("--dir" without a directory)
    };
    static Arguments parseArguments(int argc, char** argv);

    // Runs the program and returns its exit code. A second start (another instance of this user holds the
    // lock) sends the running instance the wake-up and returns 0 without creating the data module or any
    // form. The first instance checks the program directory (missing: a message on stderr and exit code 2),
    // claims it for the run (see ProgramDirLock; held by another process: a message on stderr and in an error
    // box, exit code 1, nothing in the directory opened), starts the data module with the screen's size, creates every
    // form, shows the main menu and runs the message loop until the main menu closes; then the forms are deleted and
    // the data module shut down. calculatorWindowFactory builds the calculator window of the amount fields (empty: no
    // calculator).
    static int run(int& argc, char** argv, CalculatorWindowFactory calculatorWindowFactory);

    // What the first instance's run is given.
    struct FirstInstance {
        std::filesystem::path programDir; // an existing directory
        QSize screen{240, 320};           // the screen in pixels, for the large-screen form size
        CalculatorWindowFactory calculatorWindowFactory;
        std::chrono::milliseconds splashMinimum = TAplikace::kSplashMinimum;
        // Called with the application before its forms are created, and with null before they are deleted.
        std::function<void(TAplikace*)> applicationChanged;
        SingleInstance* instance = nullptr;  // the held guard: its wake-ups raise the form shown last
        std::vector<std::string> startNotes; // lines for the event log once the start-up opened it
    };
    // The first instance on the running QApplication: DataModuleCreate (an error before its own handler: a
    // message on stderr and in an error box, exit code 1), the start notes logged, the forms, the main menu
    // shown, the message loop
    // until the main menu closes, the forms deleted, DataModuleDestroy. Returns the exit code.
    static int runFirstInstance(Dialogs& dialogs, FirstInstance run);
};

} // namespace rozpisky

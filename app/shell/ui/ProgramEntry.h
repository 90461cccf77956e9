// The program entry of rozpisky: one instance per user, then the data module, every form and the message loop.
#pragma once

#include "calculator/TNumoCalculatorDialog.h"

#include <filesystem>
#include <optional>
#include <string>

namespace rozpisky {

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
    // starts the data module with the screen's size, creates every form, shows the main menu and runs the
    // message loop until the main menu closes; then the forms are deleted and the data module shut down.
    // calculatorWindowFactory builds the calculator window of the amount fields (empty: no calculator).
    static int run(int& argc, char** argv, CalculatorWindowFactory calculatorWindowFactory);
};

} // namespace rozpisky

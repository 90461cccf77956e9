// The rozpisky program: one instance per user, the data module, every form, the message loop.
#include "calculator/ui/QtCalculator.h"
#include "shell/ui/ProgramEntry.h"

int main(int argc, char** argv) {
    // The calculator window that the amount and quantity fields open.
    return rozpisky::ProgramEntry::run(argc, argv, rozpisky::qtCalculatorWindowFactory());
}

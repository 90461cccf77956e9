// The rozpisky program: one instance per user, the data module, every form, the message loop.
#include "shell/ui/ProgramEntry.h"

int main(int argc, char** argv) {
    // The calculator window that the amount fields open is built by this factory; none is given yet, so the
    // data module runs without KalkulackaDialog.
    rozpisky::CalculatorWindowFactory calculatorWindowFactory;
    return rozpisky::ProgramEntry::run(argc, argv, std::move(calculatorWindowFactory));
}

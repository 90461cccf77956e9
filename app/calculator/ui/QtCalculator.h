// The calculator dialog for the Qt forms: the window factory the data module takes, and the helpers a form uses
// to run the dialog on one of its fields.
//
// The program entry gives the factory to the data module, which then holds the one dialog of the run:
//     TDataModule1 dataModule(dir, dialogs, width, height, qtCalculatorWindowFactory());
//
// A form's calculator button runs the dialog on an edit field (on "OK" the field gets the result as text in the
// device's number format, and the focus):
//     CalculatorLineEdit amount(Edit3);
//     app().dm.KalkulackaDialog->Spustit(amount);
//
// or on a numeric field of the current table record, focusing the grid afterwards (on "OK" the record is put
// into editing and the field holds the result; the grid posts it by its own rules; a value the field cannot
// hold throws dbf::DbfError and leaves the record as it was):
//     CalculatorDbfField vraceno(app().dm.DBVraceneObaly, "Vraceno");
//     app().dm.KalkulackaDialog->Spustit(vraceno, focusOn(DBGrid1));
//
// Spustit returns true when the driver pressed "OK". KalkulackaDialog is null when the data module was made
// without a factory (the tool, core tests).
#pragma once

#include "calculator/CalculatorDbfField.h"
#include "calculator/TNumoCalculatorDialog.h"
#include "calculator/ui/CalculatorLineEdit.h"

#include <functional>

class QWidget;

namespace rozpisky {

// Builds a TNumoCalculatorForm over the dialog's engine.
CalculatorWindowFactory qtCalculatorWindowFactory();

// The focus step for Spustit on a table field: gives `control` the focus, unless it has been deleted meanwhile.
std::function<void()> focusOn(QWidget* control);

} // namespace rozpisky

// The built-in functions of the expression language, grouped by what they work on.
#pragma once

#include "TFunkceInfo.h"

namespace rozpisky::expr {

class ExpressionMachine;

// A built-in function: fetches its arguments from the machine and delivers one result to it.
using BuiltinFunction = void (*)(ExpressionMachine&);

// The function that runs a named operation; nullptr for an operator or an unknown id.
BuiltinFunction FindBuiltin(OpId operation);

// Each group returns the function of an operation it implements, or nullptr.
BuiltinFunction FindNumberFunction(OpId operation); // ExpressionNumberFunctions.cpp
BuiltinFunction FindTextFunction(OpId operation);   // ExpressionTextFunctions.cpp
BuiltinFunction FindFormatFunction(OpId operation); // ExpressionFormatFunctions.cpp
BuiltinFunction FindDateFunction(OpId operation);   // ExpressionDateFunctions.cpp

} // namespace rozpisky::expr

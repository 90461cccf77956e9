// Built-in format functions of the expression language (filled in group by group).
#include "ExpressionBuiltins.h"

namespace rozpisky::expr {

BuiltinFunction FindFormatFunction(OpId) { return nullptr; }

} // namespace rozpisky::expr

// Built-in text functions of the expression language (filled in group by group).
#include "ExpressionBuiltins.h"

namespace rozpisky::expr {

BuiltinFunction FindTextFunction(OpId) { return nullptr; }

} // namespace rozpisky::expr

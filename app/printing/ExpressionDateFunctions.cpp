// Built-in date functions of the expression language (filled in group by group).
#include "ExpressionBuiltins.h"

namespace rozpisky::expr {

BuiltinFunction FindDateFunction(OpId) { return nullptr; }

} // namespace rozpisky::expr

// Finds the built-in function of an operation id among the function groups.
#include "ExpressionBuiltins.h"

namespace rozpisky::expr {

BuiltinFunction FindBuiltin(OpId operation) {
    for (auto group : {FindNumberFunction, FindTextFunction, FindFormatFunction, FindDateFunction})
        if (BuiltinFunction f = group(operation))
            return f;
    return nullptr;
}

} // namespace rozpisky::expr

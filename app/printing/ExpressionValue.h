// One value of the expression language (a number or a text) and the kind codes used throughout it.
#pragma once

#include <string>

namespace rozpisky::expr {

// Kind codes: a value is a number (0) or a text (2); 1 marks an integral number in argument descriptions.
inline constexpr int kKindNumber = 0;
inline constexpr int kKindInteger = 1;
inline constexpr int kKindText = 2;

// A stack slot or a function result. Only the member matching `kind` is meaningful.
struct ExpressionValue {
    int kind = kKindNumber;
    double number = 0.0;
    std::string text; // UTF-8 (or any bytes produced by CHAR/STRW)
};

} // namespace rozpisky::expr

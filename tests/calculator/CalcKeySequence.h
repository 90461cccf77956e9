// Test helper: key-tap sequences written as the captions a person sees on the calculator's key panel.
#pragma once

#include "calculator/CalcKeys.h"
#include "calculator/TNumoCalculatorEngine.h"

#include <string>
#include <vector>

namespace rozpisky::test {

// Turns blank-separated key captions ("12.5 * 4 = MS", "sqrt", "1/x", "±", "<-") into key kinds. A token made
// only of digits and the decimal separator stands for one tap per character; any other token must be a caption
// of a panel key. An unknown token fails the test that uses it (std::invalid_argument).
std::vector<CalcKeyKind> keysFor(const std::string& captions, char decimalSeparator);

// Taps the keys one after another; returns the result of the last tap.
CalcKeyResult tap(TNumoCalculatorEngine& engine, const std::string& captions);

} // namespace rozpisky::test

// The evaluator a report creates for each #{...}, .IF{} and .SET: report values first, then the data.
#pragma once

#include "TVyhodnocovac.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rozpisky {

class TSestava;

// Names (upper-cased by the compiler) resolve in this order: the empty name is the page number; LINE the
// line within the page; MAX_LINE the page length; LINEWIDTH the print line width (all numbers); an integer
// 1-253 the numbered text of the report (a text, empty when never set); anything else is asked of the data
// evaluator, whose value and kind pass through unchanged. Errors thrown by the data evaluator count as an
// unknown name (compile time) or a missing value (run time). Values are read when the program runs, so a
// program evaluated twice sees the report as it is then.
//
// The report and the data evaluator are borrowed and must outlive this evaluator.
class TPrintVyhodnocovac : public TVyhodnocovac {
public:
    TPrintVyhodnocovac(const TSestava& report, TVyhodnocovac* data, ExpressionFormats formats = {});

    int32_t NajdiPromennou(const std::string& name) override;
    bool DejPromennou(int32_t handle, int& kind) override;

    // The text of a #{...} expression while the report's character output collects it.
    void PridejZnak(char c) { sbiranyText_ += c; }
    const std::string& SbiranyText() const { return sbiranyText_; }

private:
    enum class Source { Page, Line, MaxLine, LineWidth, Numbered, Data };
    struct Entry {
        Source source;
        int32_t value; // the numbered text's index, or the data evaluator's handle
    };

    int32_t handleOf(Source source, int32_t value);

    const TSestava& report_;
    TVyhodnocovac* data_;
    std::vector<Entry> entries_; // handle = index + 1
    std::string sbiranyText_;
};

} // namespace rozpisky

// Helpers of the template-engine tests: a data evaluator with known fields and a way to run a template.
#pragma once

#include "printing/ExpressionValue.h"
#include "printing/TSestava.h"
#include "printing/TVyhodnocovac.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace rozpisky::test {

// Knows a few document fields (asked upper-cased) and records every name it was asked for.
// DOK.JMENO "Novák", DOK.CISLO (settable, 12345.5), DOK.CELKEM 6, DOK.HASH "##1", DOK.LF "a\nb";
// DOK.PRAZDNA is known but has no value; DOK.CHYBA throws when read; BOOM throws when looked up.
class FakeData : public TVyhodnocovac {
public:
    double cislo = 12345.5;
    std::vector<std::string> asked;

    int32_t NajdiPromennou(const std::string& name) override {
        asked.push_back(name);
        if (name == "BOOM")
            throw std::runtime_error("lookup failed");
        static const char* const kNames[] = {"DOK.JMENO", "DOK.CISLO",   "DOK.CELKEM", "DOK.HASH",
                                             "DOK.LF",    "DOK.PRAZDNA", "DOK.CHYBA"};
        for (int i = 0; i < 7; ++i) {
            if (name == kNames[i])
                return 100 + i;
        }
        return 0;
    }

    bool DejPromennou(int32_t handle, int& kind) override {
        kind = expr::kKindText;
        switch (handle) {
        case 100:
            NastavVysledekText("Novák");
            return true;
        case 101:
            kind = expr::kKindNumber;
            NastavVysledekCislo(cislo);
            return true;
        case 102:
            kind = expr::kKindNumber;
            NastavVysledekCislo(6);
            return true;
        case 103:
            NastavVysledekText("##1");
            return true;
        case 104:
            NastavVysledekText("a\nb");
            return true;
        case 106:
            throw std::runtime_error("field unreadable");
        default:
            return false;
        }
    }
};

// Runs a template through a finished report (Dokonci included) and returns the raw output bytes.
// With `data` the report borrows it for #NAME fields and expressions.
inline std::string Render(const std::vector<std::string>& lines, TVyhodnocovac* data = nullptr,
                          SestavaVolby volby = {}) {
    TSestava report(volby);
    if (data)
        report.NastavVyhodnocovac(data, false);
    report.ZpracujSablonu(lines);
    report.Dokonci();
    return report.Vystup();
}

// `count` lines "L1", "L2", ... each printed as a plain line.
inline std::vector<std::string> Fillers(int count, const std::string& prefix = "L") {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(prefix + std::to_string(i));
    return lines;
}

// What Fillers prints: each line followed by CR LF.
inline std::string Printed(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

inline std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace rozpisky::test

// The expression evaluator: compiles a one-line expression into a byte program and runs it on a value stack.
#pragma once

#include "ExpressionFormats.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rozpisky {

// Usage: for each expression call Preloz, then Vyhodnot (a program may be run more than once). Errors are
// returned as small codes (see ExpressionErrors.h), never thrown. Derived evaluators supply named values by
// overriding NajdiPromennou (compile time) and DejPromennou (run time).
class TVyhodnocovac {
public:
    static constexpr size_t kProgramBufferSize = 2048;
    static constexpr int kStackSlots = 128;

    explicit TVyhodnocovac(ExpressionFormats formats = {});
    virtual ~TVyhodnocovac();
    TVyhodnocovac(const TVyhodnocovac&) = delete;
    TVyhodnocovac& operator=(const TVyhodnocovac&) = delete;

    // Compiles the expression, replacing any previous program. Returns 0 or the first error's code; after
    // an error there is no program (Vyhodnot then reports 26).
    uint8_t Preloz(std::string_view expression);

    // Runs the program. errorCode is 0 on success and resultKind (preset to 2) is 0 for a number, 2 for a
    // text; the value is then in VysledekCislo() or VysledekText().
    void Vyhodnot(uint8_t& errorCode, int& resultKind);

    // Compile time: the handle of a variable name (upper-cased; may be empty), 0 when unknown.
    virtual int32_t NajdiPromennou(const std::string& name);
    // Run time: the value of a handle. Returns true and sets kind (0 or 2) with the value stored through
    // NastavVysledekCislo/NastavVysledekText; false when there is no value. The base has no variables.
    virtual bool DejPromennou(int32_t handle, int& kind);

    const std::string& VysledekText() const { return vysledekText_; }
    double VysledekCislo() const { return vysledekCislo_; }
    // The compiled program: one byte per instruction (its 1-based operation-table index) plus operands.
    const std::vector<uint8_t>& Program() const { return program_; }
    const std::string& Zdroj() const { return zdroj_; }

    const ExpressionFormats& Formaty() const { return formats_; }
    void NastavFormaty(const ExpressionFormats& formats) { formats_ = formats; }

protected:
    void NastavVysledekCislo(double value) { vysledekCislo_ = value; }
    void NastavVysledekText(std::string value) { vysledekText_ = std::move(value); }

private:
    std::vector<uint8_t> program_;
    std::string zdroj_;
    std::string vysledekText_;
    double vysledekCislo_ = 0.0;
    ExpressionFormats formats_;
};

} // namespace rozpisky

// The packaging-and-VAT section of a document template print: returned packaging rows, their VAT and the
// document's VAT rows, played through the template's macros.
#pragma once

#include "documents/PrintTables.h"
#include "platform/LogSink.h"

#include <string>

namespace rozpisky::documents {

// The template print's side of the section: the report engine that plays numbered macros (their output goes
// to the print's line list) and the evaluator whose variables the macros read.
class PackagingSectionTarget {
public:
    virtual ~PackagingSectionTarget() = default;
    // Plays macro n of the template (TiskniMakro).
    virtual void TiskniMakro(int n) = 0;
    // Plays the macro named by a character (TiskniMakroZnak: 'A' is macro 10, 'B' macro 11).
    virtual void TiskniMakroZnak(char c) = 0;
    // A numeric variable of the evaluator (0 when it has none), and setting one.
    virtual double promenna(const std::string& name) = 0;
    virtual void nastavPromennou(const std::string& name, double value) = 0;
};

// Plays the section for the current document of DBDoklad (the caller has restricted DBDoklDPH to its rows):
//  macro 4; macro 5 for every returned-packaging row with |Vraceno| >= 0.001 (the template reads the row from
//  DBVraceneObaly); macros 6 and 7; macro 8 once per packaging VAT rate with DO_PROCENTO, DO_SDPH, DO_DPH set;
//  macro 'A'; macro 'B' once per VAT row of the document with _ZAOKR and DO_PROCENTO, DO_SDPH, DO_DPH (0 when
//  the rate has no packaging) set; macro 12. When _TISKOPE is above 0 the rows before the first one with a
//  quantity are skipped, and _TISKOPE becomes 2 when there is none.
// Changes stored data: VAT rows missing for a packaging rate are appended (DoplnRadkyDph) and ZaObaly is set to
// the packaging sum when it differs by 0.01 or more. Writes the rate list to the log (one line with the count,
// one per rate). DBVraceneObaly is left open, unfiltered, also when a macro throws (the error is passed on).
void TiskniObalyADph(PackagingSectionTarget& report, PrintTables& tables, LogSink& log);

} // namespace rozpisky::documents

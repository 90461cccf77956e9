// The packaging-and-VAT section as the template document print calls it, played through the documents' section.
#pragma once

#include "documents/PrintTables.h"
#include "platform/LogSink.h"
#include "printing/TiskObalu.h"

namespace rozpisky::documents {

// Plays TiskniObalyADph (PackagingSection.h) over the template print's report and evaluator: macros go to the
// report, the section's variables _TISKOPE, DO_PROCENTO, DO_SDPH, DO_DPH and _ZAOKR are the evaluator's print
// variables of the same names. The tables and the log must outlive the adapter; the caller of the print has
// restricted DBDoklDPH to the document. Errors of the section are passed on.
class PackagingSectionAdapter : public TiskObalu {
public:
    PackagingSectionAdapter(PrintTables& tables, LogSink& log) : tables_(tables), log_(log) {}

    void TiskniObalyADph(TSestava& sestava, TRozpVyhodnocovac& vyhodnocovac) override;

private:
    PrintTables& tables_;
    LogSink& log_;
};

} // namespace rozpisky::documents

// The packaging-and-VAT section of a document print, as the document print calls it.
#pragma once

namespace rozpisky {

class TSestava;
class TRozpVyhodnocovac;

// Implemented by the documents subsystem, which owns the VAT arithmetic of returned packaging. The
// document print calls it once per print after the item part, with the report that plays the macros and
// the evaluator whose variables (DO_PROCENTO, DO_SDPH, DO_DPH, _ZAOKR, _TISKOPE) the template reads. The
// section plays macros 4 to 8 over the document's returned rows, A and B over its VAT rows, then C; it may
// append zero VAT rows and correct the document's ZaObaly. Errors are passed on to the document print.
class TiskObalu {
public:
    virtual ~TiskObalu() = default;
    virtual void TiskniObalyADph(TSestava& sestava, TRozpVyhodnocovac& vyhodnocovac) = 0;
};

} // namespace rozpisky

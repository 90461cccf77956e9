// Device-made documents (types 997, 998, 999) without their pixels: numbering, checks, storing, packaging rows.
#pragma once

#include "documents/DocumentContext.h"
#include "documents/DocumentMenu.h"

#include <set>
#include <string>
#include <vector>

namespace rozpisky::documents {

inline constexpr int kUniversalPackagingReceipt = 997;
inline constexpr int kCashExpense = 998;
inline constexpr int kCashReceiptForOther = 999;

// The four edit fields and the company choice of the form TNovyDoklForm ("Nový doklad").
struct NewDocumentFields {
    std::string number;    // edit field 1: digits only
    std::string note;      // edit field 2 (Poznamka2)
    std::string amount;    // edit field 3, decimal separator of the regional settings; unused for 997
    std::string varSymbol; // edit field 4
    int company = -1;      // position in the company list (first = 0); -1 = none chosen
};

enum class SaveOutcome {
    Incomplete, // a required field was blank: the warning was shown, nothing stored, focus to field 1
    Duplicate,  // the number exists: the warning was shown, nothing stored, focus to field 1
    Stored,     // stored; DBDoklad stands on the new document
    Failed,     // a write failed: logged and shown ("Chyba: <text>"), nothing stored, the counter as before
};

class NewDocument {
public:
    static constexpr const char* kTitle = "Vytvoření nového dokladu.";

    // type: 997, 998 or 999 (std::invalid_argument otherwise).
    NewDocument(DocumentContext& context, int type);

    int type() const { return type_; }
    // The form's caption and heading, and whether the amount label and field are shown.
    std::string caption() const;
    std::string heading() const;
    bool amountVisible() const { return type_ != kUniversalPackagingReceipt; }

    // The company list: Oznaceni, or Jmeno when Oznaceni is empty, one per configured company.
    std::vector<std::string> companies() const;
    // The number field on show: the next automatic number when AutomatickeCislovaniNovychDokladu is on
    // (the field is then disabled), else empty. The automatic number is the last 4 characters of the route
    // sheet's Cislo followed by the counter of Rozpisky.ini + 1 padded to 3 digits with zeros; a counter value
    // whose number some document of the table already has (a server document, whatever the filter) is skipped,
    // so the proposal is never refused as a duplicate.
    std::string proposedNumber() const;
    // The automatic number of one counter value.
    std::string numberFor(long long counter) const;

    // DokladExistuje: true when any record of the document table file has this number, whatever filter the
    // shared DBDoklad has (a second table object reads the file). The number must be digits only
    // (std::invalid_argument otherwise).
    bool DokladExistuje(const std::string& number) const;

    // UlozDoklad: checks the fields, appends the document, advances the counter in Rozpisky.ini (to the counter
    // value of the stored automatic number, else by one); for 997
    // creates the packaging rows (VytvorObalyDokladu) and the caller continues with the document menu and the
    // returned-packaging entry; for 998 and 999 the print preview is shown through showPreview. IDFirmy is the
    // configured ID of the chosen company (the last company, the form's default, when none is chosen; 0 without
    // companies). An amount that is not a number throws std::invalid_argument before anything is stored. The
    // document with its rows is stored all or nothing: a write that fails is logged ("Chyba
    // TNovyDoklForm.Button1Click: <text>") and shown (kTitle, "Chyba: <text>"), the counter is put back and the
    // outcome is Failed.
    SaveOutcome UlozDoklad(const NewDocumentFields& fields, const ShowPreview& showPreview = {});

    // VytvorObalyDokladu: for each packaging type of the document's company (IDFirmy) and each common one (no
    // company) a zero returned-packaging row of the current document and an account row with the document's
    // IDAdresy, inserted while VkladaniObalu is true.
    void VytvorObalyDokladu();

private:
    // Writes the counter, then the document (and for 997 its rows) in one table transaction. Throws on a failed
    // write, with the tables as before (the counter is the caller's to put back).
    void store(const NewDocumentFields& fields, const std::string& number, double zaplaceno, int idFirmy,
               long long counterAfter);
    // DBRozpiska's Cislo; "" without a route sheet.
    std::string routeSheetNumber() const;
    // Every CisloDokl of the document table file (a second table object; DBDoklad's filter is not involved).
    std::set<long long> usedNumbers() const;
    // The first counter value from the stored counter + 1 whose number no document has.
    long long nextFreeCounter() const;

    DocumentContext& c_;
    int type_;
};

} // namespace rozpisky::documents

// Device-made documents (types 997, 998, 999) without their pixels: numbering, checks, storing, packaging rows.
#include "documents/NewDocument.h"
#include "documents/PackagingRules.h"

#include "platform/DateTimeNumber.h"
#include "platform/NumberText.h"
#include "store/config/LocalConfig.h"
#include "store/dbf/TableTransaction.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace rozpisky::documents {

namespace {

// Strips spaces, tabs and line breaks at both ends, so "  1234005 \r\n" gives "1234005"; text made
// only of those characters gives "".
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// A document number as the table compares it (leading zeros do not count); nullopt for anything but digits.
std::optional<long long> parseInteger64(const std::string& s) {
    long long value = 0;
    // The whole text must be consumed: "12a" stops early and gives nullopt, while "0012" gives 12,
    // so a typed number with leading zeros still matches the automatic one.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

bool allDigits(const std::string& s) {
    // Text with anything but 0 to 9, or no characters at all, fails; DokladExistuje uses this
    // before it pastes the number into a filter text.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

} // namespace

NewDocument::NewDocument(DocumentContext& context, int type) : c_(context), type_(type) {
    // Every other member relies on type_ being one of the three types; caption() and heading()
    // reach their default branch only for 997.
    if (type != kUniversalPackagingReceipt && type != kCashExpense && type != kCashReceiptForOther)
        throw std::invalid_argument("a device-made document has type 997, 998 or 999, not " + std::to_string(type));
}

std::string NewDocument::caption() const {
    switch (type_) {
    case kCashReceiptForOther:
        return "Příjem hotovosti";
    case kCashExpense:
        return "Výdaje v hotovosti";
    default:
        return "Příjem obalů";
    }
}

std::string NewDocument::heading() const {
    switch (type_) {
    case kCashReceiptForOther:
        return "Příjem hotovosti";
    case kCashExpense:
        return "Výdajová hotovostní platba";
    default:
        return "Příjem obalů";
    }
}

std::vector<std::string> NewDocument::companies() const {
    // One entry per configured company, in configuration order, so fields.company in UlozDoklad
    // indexes this same list.
    std::vector<std::string> list;
    for (const TAdrInfo& f : c_.konfigurace.Firmy)
        list.push_back(f.Oznaceni.empty() ? f.Jmeno : f.Oznaceni);
    return list;
}

std::string NewDocument::numberFor(long long counter) const {
    return LocalConfig::CisloDokladu(routeSheetNumber(), counter);
}

std::string NewDocument::routeSheetNumber() const {
    // Without an open, non-empty DBRozpiska the prefix for numberFor is "".
    if (c_.DBRozpiska.isOpen() && !c_.DBRozpiska.isEmpty())
        return c_.DBRozpiska.asString("Cislo");
    return "";
}

std::set<long long> NewDocument::usedNumbers() const {
    std::set<long long> used;
    // A separate table object on the same file reads every record, so the filter and position of
    // the shared DBDoklad stay as they are.
    dbf::Table second(c_.DBDoklad.path());
    second.open();
    for (second.first(); !second.eof(); second.next())
        used.insert(second.asInteger("CisloDokl"));
    second.close();
    return used;
}

long long NewDocument::nextFreeCounter() const {
    return LocalConfig::VolnyCitacDokladu(c_.programDir, routeSheetNumber(), usedNumbers());
}

std::string NewDocument::proposedNumber() const {
    // The counter is only read here; UlozDoklad is what writes it.
    if (!c_.konfigurace.AutomatickeCislovaniNovychDokladu)
        return "";
    return numberFor(nextFreeCounter());
}

bool NewDocument::DokladExistuje(const std::string& number) const {
    // Checked first because the number goes into the filter text as it stands, compared with
    // CisloDokl as a number.
    if (!allDigits(number))
        throw std::invalid_argument("a document number is written with digits only: '" + number + "'");
    dbf::Table second(c_.DBDoklad.path());
    second.setFilter("CisloDokl = " + number);
    second.setFiltered(true);
    second.open();
    // Any matching record counts; the second table's filter is cleared before it is closed.
    const bool found = second.recordCount() > 0;
    second.setFiltered(false);
    second.setFilter("");
    second.close();
    return found;
}

SaveOutcome NewDocument::UlozDoklad(const NewDocumentFields& fields, const ShowPreview& showPreview) {
    const std::string number = trimmed(fields.number);
    // Number and note are required for every type, the amount only for 998 and 999, so a 997 with
    // a blank amount passes.
    if (number.empty() || trimmed(fields.note).empty() ||
        (trimmed(fields.amount).empty() && type_ != kUniversalPackagingReceipt)) {
        c_.dialogs.warning(kTitle, "Nejsou vyplněny všechny položky.");
        return SaveOutcome::Incomplete;
    }
    // The duplicate check comes before the amount is read, so a duplicate with a bad amount gets
    // the warning, not an exception.
    if (DokladExistuje(number)) {
        c_.dialogs.warning(kTitle, "Doklad se zadaným číslem již existuje.\r\nMusíte změnit číslo dokladu,\r\njinak "
                                   "doklad neuložíte.");
        return SaveOutcome::Duplicate;
    }
    double zaplaceno = 0;
    // For 997 an amount is read only when one was typed, else Zaplaceno stays 0; parseDecimal
    // follows the separator in c_.fs, and a bad amount throws before the counter or any table is
    // touched.
    if (type_ != kUniversalPackagingReceipt || !trimmed(fields.amount).empty()) {
        const std::optional<double> amount = parseDecimal(fields.amount, c_.fs);
        if (!amount)
            throw std::invalid_argument("'" + fields.amount + "' is not a valid amount");
        zaplaceno = *amount;
    }
    const auto& firmy = c_.konfigurace.Firmy;
    int idFirmy = 0;
    if (!firmy.empty()) {
        // An out-of-range choice, the default -1 included, takes the last company: with three
        // companies both -1 and 5 give position 2.
        const int chosen = fields.company >= 0 && fields.company < static_cast<int>(firmy.size())
                               ? fields.company
                               : static_cast<int>(firmy.size()) - 1;
        idFirmy = firmy[static_cast<std::size_t>(chosen)].ID;
    }
    // The counter moves past the stored number when it is an automatic one (numbers of server documents that
    // the proposal skipped stay skipped); a number typed by hand moves it by one.
    const int counterBefore = LocalConfig::CitacDokladu(c_.programDir);
    // Example: with a stored counter of 41 a hand-typed number gives 42; with automatic numbering
    // and 42 and 43 already used, nextFreeCounter gives 44, and a stored number equal to
    // numberFor(44) moves the counter to 44.
    long long counterAfter = static_cast<long long>(counterBefore) + 1;
    if (c_.konfigurace.AutomatickeCislovaniNovychDokladu) {
        const long long freeCounter = nextFreeCounter();
        // Compared as integers, so leading zeros in the typed field do not matter.
        if (parseInteger64(numberFor(freeCounter)) == parseInteger64(number))
            counterAfter = freeCounter;
    }
    try {
        store(fields, number, zaplaceno, idFirmy, counterAfter);
    } catch (const std::exception& e) {
        // Nothing of the document is stored (the transaction is rolled back): its number is given back too.
        try {
            LocalConfig::NastavitCitacDokladu(c_.programDir, counterBefore);
        } catch (...) {
            // The counter stays ahead: a skipped number, never a refused one.
        }
        c_.log.ZapisDoLogu(std::string("Chyba TNovyDoklForm.Button1Click: ") + e.what());
        c_.dialogs.warning(kTitle, std::string("Chyba: ") + e.what());
        return SaveOutcome::Failed;
    }
    // The preview runs only for 998 and 999 and only when the caller passed a callback; the copy
    // count comes from the configuration.
    if (type_ != kUniversalPackagingReceipt && showPreview) {
        PreviewRequest request;
        request.question = kPrintClosesQuestion;
        request.copies = c_.konfigurace.PocetKopiiDokladu;
        showPreview(request);
    }
    return SaveOutcome::Stored;
}

void NewDocument::store(const NewDocumentFields& fields, const std::string& number, double zaplaceno, int idFirmy,
                        long long counterAfter) {
    // One clock reading serves all fields: DatZaplace and DatOdeslan take its whole-day part, and
    // Rok comes from the full value.
    const double now = Now();
    const double today = std::floor(now);

    // The counter is written before the document: a run that ends between the two leaves a skipped number, never
    // a stored document whose number the counter has not passed.
    LocalConfig::NastavitCitacDokladu(c_.programDir, static_cast<int>(counterAfter));

    // The document and, for 997, its packaging rows and account rows are stored all or nothing.
    dbf::Table& d = c_.DBDoklad;
    // DBObalKonto is opened before the transaction takes it in, because a 997 writes account rows
    // to it.
    if (!c_.DBObalKonto.isOpen())
        c_.DBObalKonto.open();
    dbf::TableTransaction tx(c_.journalPath(), {&d, &c_.DBVraceneObaly, &c_.DBObalKonto});
    // Taken before append, so Poradi is one past the file's record count: 57 records give 58.
    const long long poradi = d.physicalCount() + 1;
    d.append();
    try {
        d.setString("CisloDokl", number);
        d.setString("Poznamka2", fields.note);
        d.setFloat("Zaplaceno", zaplaceno);
        d.setString("VarSymb", fields.varSymbol);
        // Device-made documents have no customer: IDADRESY is -1 for every one of them.
        d.setInteger("IDADRESY", -1);
        d.setInteger("IDFirmy", idFirmy);
        d.setInteger("Prijem", 0);
        d.setDateTime("DatZaplace", today);
        d.setInteger("Rok", DecodeDateTime(now).year);
        d.setInteger("Sklad", 1);
        d.setInteger("Poradi", poradi);
        d.setInteger("TypDokladu", type_);
        if (type_ == kUniversalPackagingReceipt)
            d.setDateTime("DatOdeslan", today);
        d.setString("ODBERMISTO", fields.note);
        d.post();
    } catch (...) {
        // The half-made record is cancelled and the error passed on, which leaves tx uncommitted.
        d.cancel();
        throw;
    }

    // The rows are made after the post, so VytvorObalyDokladu reads the stored document's key
    // fields and IDFirmy.
    if (type_ == kUniversalPackagingReceipt)
        VytvorObalyDokladu();
    tx.commit();
}

void NewDocument::VytvorObalyDokladu() {
    // VkladaniObalu is true for the whole loop and false again on any exit: PackagingRules lets
    // inserts through and skips its storing rules only while it is set.
    struct Inserting {
        bool& flag;
        explicit Inserting(bool& f) : flag(f) { flag = true; }
        ~Inserting() { flag = false; }
    } inserting(c_.VkladaniObalu);
    dbf::Table& d = c_.DBDoklad;
    dbf::Table& rows = c_.DBVraceneObaly;
    dbf::Table& konto = c_.DBObalKonto;
    dbf::Table& obaly = c_.DBObaly;
    if (!konto.isOpen())
        konto.open();
    // Account rows take Poradi from n, which starts one past the returned-packaging file's record
    // count and rises by one per packaging type used.
    long long n = rows.physicalCount() + 1;
    const long long idAdresy = d.asInteger("IDAdresy");
    const long long idFirmy = d.asInteger("IDFirmy");
    for (obaly.first(); !obaly.eof(); obaly.next()) {
        // The chosen company's packaging types and the common ones (no company), as "Ostatní obaly" offers them.
        const long long typeCompany = obaly.asInteger("IDFirmy");
        // Example: for IDFirmy 2, types with IDFirmy 0 and 2 are taken and a type with 3 is
        // skipped.
        if (typeCompany >= 1 && typeCompany != idFirmy)
            continue;
        // Each type taken gives one zero row of this document and one zero account row.
        appendReturnedRow(rows, obaly, d, idAdresy);

        appendAccountRow(konto, obaly, idAdresy, n);
        ++n;
    }
}

} // namespace rozpisky::documents

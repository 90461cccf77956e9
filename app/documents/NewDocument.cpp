// Device-made documents (types 997, 998, 999) without their pixels: numbering, checks, storing, packaging rows.
#include "documents/NewDocument.h"
#include "documents/PackagingRules.h"

#include "platform/DateTimeNumber.h"
#include "platform/NumberText.h"
#include "store/config/LocalConfig.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rozpisky::documents {

namespace {

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

bool allDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

} // namespace

NewDocument::NewDocument(DocumentContext& context, int type) : c_(context), type_(type) {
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
    std::vector<std::string> list;
    for (const TAdrInfo& f : c_.konfigurace.Firmy)
        list.push_back(f.Oznaceni.empty() ? f.Jmeno : f.Oznaceni);
    return list;
}

std::string NewDocument::proposedNumber() const {
    if (!c_.konfigurace.AutomatickeCislovaniNovychDokladu)
        return "";
    std::string cislo;
    if (c_.DBRozpiska.isOpen() && !c_.DBRozpiska.isEmpty())
        cislo = c_.DBRozpiska.asString("Cislo");
    return LocalConfig::NavrhnoutCisloDokladu(c_.programDir, cislo);
}

bool NewDocument::DokladExistuje(const std::string& number) const {
    if (!allDigits(number))
        throw std::invalid_argument("a document number is written with digits only: '" + number + "'");
    dbf::Table second(c_.DBDoklad.path());
    second.setFilter("CisloDokl = " + number);
    second.setFiltered(true);
    second.open();
    const bool found = second.recordCount() > 0;
    second.setFiltered(false);
    second.setFilter("");
    second.close();
    return found;
}

SaveOutcome NewDocument::UlozDoklad(const NewDocumentFields& fields, const ShowPreview& showPreview) {
    const std::string number = trimmed(fields.number);
    if (number.empty() || trimmed(fields.note).empty() ||
        (trimmed(fields.amount).empty() && type_ != kUniversalPackagingReceipt)) {
        c_.dialogs.warning(kTitle, "Nejsou vyplněny všechny položky.");
        return SaveOutcome::Incomplete;
    }
    if (DokladExistuje(number)) {
        c_.dialogs.warning(kTitle, "Doklad se zadaným číslem již existuje.\r\nMusíte změnit číslo dokladu,\r\njinak "
                                   "doklad neuložíte.");
        return SaveOutcome::Duplicate;
    }
    double zaplaceno = 0;
    if (type_ != kUniversalPackagingReceipt || !trimmed(fields.amount).empty()) {
        const std::optional<double> amount = parseDecimal(fields.amount, c_.fs);
        if (!amount)
            throw std::invalid_argument("'" + fields.amount + "' is not a valid amount");
        zaplaceno = *amount;
    }
    const auto& firmy = c_.konfigurace.Firmy;
    int idFirmy = 0;
    if (!firmy.empty()) {
        const int chosen = fields.company >= 0 && fields.company < static_cast<int>(firmy.size())
                               ? fields.company
                               : static_cast<int>(firmy.size()) - 1;
        idFirmy = firmy[static_cast<std::size_t>(chosen)].ID;
    }
    const double now = Now();
    const double today = std::floor(now);

    dbf::Table& d = c_.DBDoklad;
    const long long poradi = d.physicalCount() + 1;
    d.append();
    try {
        d.setString("CisloDokl", number);
        d.setString("Poznamka2", fields.note);
        d.setFloat("Zaplaceno", zaplaceno);
        d.setString("VarSymb", fields.varSymbol);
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
        d.cancel();
        throw;
    }

    LocalConfig::NastavitCitacDokladu(c_.programDir, LocalConfig::CitacDokladu(c_.programDir) + 1);

    if (type_ == kUniversalPackagingReceipt) {
        VytvorObalyDokladu();
    } else if (showPreview) {
        PreviewRequest request;
        request.question = kPrintClosesQuestion;
        request.copies = c_.konfigurace.PocetKopiiDokladu;
        showPreview(request);
    }
    return SaveOutcome::Stored;
}

void NewDocument::VytvorObalyDokladu() {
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
    long long n = rows.physicalCount() + 1;
    const long long idAdresy = d.asInteger("IDAdresy");
    const long long idFirmy = d.asInteger("IDFirmy");
    for (obaly.first(); !obaly.eof(); obaly.next()) {
        // The chosen company's packaging types and the common ones (no company), as "Ostatní obaly" offers them.
        const long long typeCompany = obaly.asInteger("IDFirmy");
        if (typeCompany >= 1 && typeCompany != idFirmy)
            continue;
        appendReturnedRow(rows, obaly, d, idAdresy);

        appendAccountRow(konto, obaly, idAdresy, n);
        ++n;
    }
}

} // namespace rozpisky::documents

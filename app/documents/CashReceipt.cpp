// The cash receipt of the current document without its pixels: the proposal, storing the amount, the closing check.
#include "documents/CashReceipt.h"

#include "documents/DocumentAmounts.h"
#include "documents/KeyFilters.h"
#include "platform/DateTimeNumber.h"
#include "platform/NumberText.h"
#include "store/dbf/TableTransaction.h"

#include <cmath>
#include <initializer_list>
#include <stdexcept>

namespace rozpisky::documents {

namespace {

// Joins the current record's fields with ", " and keeps the empty ones, so an empty Jmeno2 gives
// "Jmeno, , Ulice, Mesto".
std::string joined(const dbf::Table& t, std::initializer_list<const char*> fields) {
    std::string text;
    bool first = true;
    for (const char* f : fields) {
        if (!first)
            text += ", ";
        text += t.asString(f);
        first = false;
    }
    return text;
}

} // namespace

const CashReceiptView& CashReceipt::open() {
    const dbf::Table& d = c_.DBDoklad;
    c_.log.ZapisDoLogu("Zadava se platba dokladu " + d.asString("CisloDokl"));
    const long long idAdresy = d.asInteger("IDADRESY");
    // A negative IDADRESY means the document has no address. No filter is set, and the place comes
    // from OdberMisto.
    if (idAdresy >= 0) {
        if (!c_.DBAdresy.isOpen())
            c_.DBAdresy.open();
        applyFilter(c_.DBAdresy, addressFilter(idAdresy));
    }
    CashReceiptView v;
    v.CisloDokl = d.asInteger("CISLODOKL");
    // The address record is used only when the filter left one with a name; otherwise the
    // document's own OdberMisto stands.
    if (idAdresy >= 0 && c_.DBAdresy.isOpen() && !c_.DBAdresy.asString("KJMENO").empty())
        v.OdberneMisto = joined(c_.DBAdresy, {"KJMENO", "KJMENO2", "KULICE", "KPSC", "KMESTO"});
    else
        v.OdberneMisto = d.asString("OdberMisto");
    v.FakturacniAdresa = joined(d, {"Jmeno", "Jmeno2", "Ulice", "Mesto"});
    const DocumentAmounts a = DocumentAmounts::of(d);
    v.Celkem = a.Celkem;
    v.Zaplaceno = a.Zaplaceno;
    v.ZaObaly = a.ZaObaly;
    v.ZbyvaDoplatit = FloatToStrGeneral(a.remainingRounded(), c_.fs) + " Kč";
    v.proposal = FloatToStrGeneral(a.dueOnRoute(), c_.fs);
    view_ = v;
    return view_;
}

bool CashReceipt::ok(const std::string& amountText) {
    dbf::Table& d = c_.DBDoklad;
    failed_ = false;
    if (amountText.empty())
        return true;
    try {
        const std::optional<double> amount = parseDecimal(amountText, c_.fs);
        if (!amount)
            throw std::runtime_error("'" + amountText + "' is not a valid floating point value");
        // DBDoklad is edited inside a journal transaction, and commit is reached only after post
        // has succeeded.
        dbf::TableTransaction tx(c_.journalPath(), {&d});
        d.edit();
        d.setDateTime("DatZaplace", std::floor(Now()));
        // Zaplaceno includes the prepayment: entering 1000 with ZaplSklad 200 stores 1200.
        d.setFloat("ZAPLACENO", *amount + d.asFloat("ZaplSklad"));
        d.post();
        tx.commit();
    } catch (const std::exception& e) {
        // Any throw, from parsing through commit, lands here. The edit is cancelled and failed()
        // is set, but the form still closes.
        d.cancel();
        c_.log.ZapisDoLogu(std::string("Chyba TPrijemHotForm.Button1Click: ") + e.what());
        c_.dialogs.warning("Příjem hotovosti.", "Uvedená částka se nepovedla uložit.");
        failed_ = true;
        return true;
    }
    const double entered = parseDecimal(amountText, c_.fs).value_or(0.0);
    // dueOnRoute does not read Zaplaceno, so the value just stored cannot move it. For example,
    // Celkem 1250.30, ZaObaly 50, ZaokrNew -0.30 and ZaplSklad 200 give 1000. Entering 999 differs
    // by 1 and asks; 1000 passes.
    const double due = DocumentAmounts::of(d).dueOnRoute();
    if (std::fabs(entered - due) > 0.009) {
        return c_.dialogs.question(kCaption, "Částka " + amountText + " Kč neodpovídá doplatku za doklad ve výši " +
                                                 FloatToStrGeneral(due, c_.fs) + " Kč.\r\nPokračovat?");
    }
    return true;
}

void CashReceipt::close() {
    if (c_.konfigurace.ZobrazitSWKBD)
        c_.dialogs.softKeyboard(false);
    dropFilter(c_.DBAdresy);
    c_.log.ZapisDoLogu("Zadavani ukonceno.");
}

} // namespace rozpisky::documents

// The document menu without its pixels: the lock, the menu state, the navigation and the print-and-close flow.
#include "documents/DocumentMenu.h"

#include "documents/DocumentAmounts.h"
#include "documents/KeyFilters.h"
#include "platform/NumberText.h"

#include <cmath>
#include <initializer_list>

namespace rozpisky::documents {

namespace {

// Appends the named fields of the table's current record in the given order, with ", " between
// each pair; an empty field still gets its separator, so KJMENO "A", KJMENO2 "" and KUlice "B"
// give "A, , B".
std::string joined(const dbf::Table& table, std::initializer_list<const char*> fields) {
    std::string text;
    bool first = true;
    for (const char* f : fields) {
        if (!first)
            text += ", ";
        text += table.asString(f);
        first = false;
    }
    return text;
}

// Removes a table's filter when the scope ends, also on error.
struct FilterDropper {
    dbf::Table& table;
    // Errors of dropFilter are swallowed because a throwing destructor would end the program while
    // another error unwinds the scope; TiskDokladu relies on this to clear DBDoklDPH's filter on
    // every exit.
    ~FilterDropper() {
        try {
            dropFilter(table);
        } catch (...) {
        }
    }
};

} // namespace

// Reads Odeslano of whatever record DBRozpiska stands on; a closed or empty table answers false
// without reading a field.
bool rozpiskaOdeslana(const DocumentContext& c) {
    if (!c.DBRozpiska.isOpen() || c.DBRozpiska.isEmpty())
        return false;
    return c.DBRozpiska.asBoolean("Odeslano");
}

// The configured lock after sending applies to every document at once, because it depends only on
// the route sheet and not on the current record.
bool JeDokladUzamcen(const DocumentContext& c) {
    return c.DBDoklad.asBoolean("Uzavren") || (c.konfigurace.PoOdeslaniUzavrit && rozpiskaOdeslana(c));
}

// Type 997 is allowed without an address; any other type needs IDADRESY of 0 or more.
bool LzeVracetObaly(const DocumentContext& c) {
    return c.DBDoklad.asInteger("IDADRESY") >= 0 || c.DBDoklad.asInteger("TypDokladu") == 997;
}

// A closed document stays open to cash while its payment is below 0.01: Uzavren true with
// Zaplaceno 0.005 is still allowed unless the sent lock or type 997 refuses it.
bool LzePrijmoutHotovost(const DocumentContext& c) {
    const dbf::Table& d = c.DBDoklad;
    const bool paidAndClosed = d.asBoolean("Uzavren") && std::fabs(d.asFloat("Zaplaceno")) >= 0.01;
    const bool sentAndLocked = c.konfigurace.PoOdeslaniUzavrit && rozpiskaOdeslana(c);
    return !paidAndClosed && !sentAndLocked && d.asInteger("TypDokladu") != 997;
}

bool LzeVytvoritNovyDoklad(const DocumentContext& c) {
    return !rozpiskaOdeslana(c);
}

// Builds a fresh state from DBDoklad's current record and the address table, then stores it so
// state() returns the last result.
const DocumentMenuState& DocumentMenu::ObnovStavDokladu() {
    const dbf::Table& d = c_.DBDoklad;
    const long long idAdresy = d.asInteger("IDADRESY");
    const long long typ = d.asInteger("TypDokladu");
    DocumentMenuState s;
    s.CisloDokl = d.asInteger("CISLODOKL");
    s.Celkem = d.asFloat("CELKEM");
    s.ZaObaly = d.asFloat("ZAOBALY");
    s.Zaplaceno = d.asFloat("ZAPLACENO");
    s.Uhrada = d.asString("Uhrada");
    // For IDADRESY 5 and type 10 with a non-empty KJMENO, the address record is shown; for
    // IDADRESY 5 and type 995, or IDADRESY -1 and type 995, the document's own OdberMisto is
    // shown.
    if (idAdresy >= 0 || typ >= 990) {
        if (!c_.DBAdresy.isOpen())
            c_.DBAdresy.open();
        if (idAdresy >= 0 && !c_.DBAdresy.asString("KJMENO").empty() && typ < 990)
            s.OdberneMisto = joined(c_.DBAdresy, {"KJMENO", "KJMENO2", "KUlice", "KMesto"});
        else
            s.OdberneMisto = d.asString("OdberMisto");
    } else {
        // A document with neither an address nor a type of 990 or more closes the address table;
        // the next document that needs it reopens it in the branch above.
        c_.DBAdresy.close();
        s.OdberneMisto = DocumentMenuState::kNoAddress;
    }
    s.vraceneObalyEnabled = LzeVracetObaly(c_);
    s.prijemHotovostiEnabled = LzePrijmoutHotovost(c_);
    s.obaloveKontoEnabled = idAdresy >= 0;
    state_ = s;
    return state_;
}

void DocumentMenu::filterAddress() {
    // A closed address table stays closed (a document without address closed it); the filter applies when
    // ObnovStavDokladu opens it again.
    c_.DBAdresy.setFiltered(false);
    const long long idAdresy = c_.DBDoklad.asInteger("IDADRESY");
    if (idAdresy >= 0)
        applyFilter(c_.DBAdresy, addressFilter(idAdresy));
}

bool DocumentMenu::move(bool forward) {
    // The address filter and the state are refreshed even when the move fails, so they match the
    // unchanged position.
    const bool moved = forward ? c_.DBDoklad.next() : c_.DBDoklad.prior();
    filterAddress();
    ObnovStavDokladu();
    return moved;
}

bool DocumentMenu::previous() {
    return move(false);
}
bool DocumentMenu::next() {
    return move(true);
}

DocumentDetail DocumentMenu::detail() {
    filterAddress();
    const dbf::Table& d = c_.DBDoklad;
    DocumentDetail t;
    t.CisloDokl = d.asInteger("CISLODOKL");
    // Only a document with an address shows the address record; the table may stand on any customer otherwise.
    if (d.asInteger("IDADRESY") >= 0) {
        // While the address table is closed, the address, telephone and dealer stay empty.
        if (c_.DBAdresy.isOpen()) {
            t.OdberneMisto = joined(c_.DBAdresy, {"KJMENO", "KJMENO2", "KULICE", "KPSC", "KMESTO"});
            t.Telefon = c_.DBAdresy.asString("TELEFON");
            t.DealerJm = c_.DBAdresy.asString("DealerJm");
        }
    } else if (d.asInteger("TypDokladu") >= 990) {
        t.OdberneMisto = d.asString("OdberMisto"); // a device-made document's own text, as the menu shows it
    }
    t.FakturacniAdresa = joined(d, {"JMENO", "JMENO2", "ULICE", "PSC", "MESTO"});
    t.Celkem = d.asFloat("CELKEM");
    t.ZaObaly = d.asFloat("ZAOBALY");
    t.Zaplaceno = d.asFloat("ZAPLACENO");
    t.ZbyvaZaplatit = FloatToStrGeneral(DocumentAmounts::of(d).remainingRounded(), c_.fs) + " Kč";
    t.PoradiNaTr = d.asInteger("PORADINATR");
    return t;
}

void DocumentMenu::closeDetail() {
    dropFilter(c_.DBAdresy);
}

void DocumentMenu::openAccount() {
    const long long idAdresy = c_.DBDoklad.asInteger("IDADRESY");
    if (idAdresy >= 0)
        applyFilter(c_.DBObalKonto, accountFilter(idAdresy));
}

void DocumentMenu::closeAccount() {
    dropFilter(c_.DBObalKonto);
}

void DocumentMenu::TiskDokladu(const ShowPreview& showPreview) {
    dbf::Table& d = c_.DBDoklad;
    c_.log.ZapisDoLogu("Tisk dokladu " + d.asString("CisloDokl"));
    // Declared before the filter is applied, so the filter is dropped after the preview returns
    // and also when applyFilter, the preview or the dialog throws.
    FilterDropper dropVat{c_.DBDoklDPH};
    applyFilter(c_.DBDoklDPH, documentKeyFilter(d));
    // The index is left in place after the print; it is not restored.
    c_.DBVraceneObaly.setIndex(c_.konfigurace.SouhrnVracenychObaluPodleIDFirmy ? "IDFirmyPoradi" : "Poradi");
    // A type of 255 or less also prints, even with nothing paid or returned, when
    // TiskDokladuSOperacemi is on; type 300 with both amounts below 0.01 never prints.
    const bool somethingToPrint = std::fabs(d.asFloat("Zaplaceno")) >= 0.01 ||
                                  std::fabs(d.asFloat("ZaObaly")) >= 0.01 ||
                                  (d.asInteger("TypDokladu") <= 255 && c_.konfigurace.TiskDokladuSOperacemi);
    if (somethingToPrint) {
        PreviewRequest request;
        // A DatTisku of practically zero means the document was never printed.
        request.recordPrintMoment = std::fabs(d.asFloat("DatTisku")) < 0.00001;
        request.question = kPrintClosesQuestion;
        request.copies = c_.konfigurace.PocetKopiiDokladu;
        // An empty callback shows nothing and changes nothing.
        if (showPreview)
            showPreview(request);
    } else if (!d.asBoolean("Uzavren")) {
        if (c_.dialogs.question("Tisk dokladu", "Doklad není ani zaplacen, ani nebyly vráceny žádné obaly.\r\n"
                                                "Proto nebude nic vytištěno.\r\nMá se přesto doklad uzavřít?")) {
            d.edit();
            d.setBoolean("UZAVREN", true);
            d.post();
            // Refreshes the menu so the lock-dependent enable flags reflect the newly closed
            // document.
            ObnovStavDokladu();
        }
    }
}

void DocumentMenu::close() {
    // Opens the table if it is closed, so the next user finds it open and unfiltered.
    if (!c_.DBAdresy.isOpen())
        c_.DBAdresy.open();
    dropFilter(c_.DBAdresy);
}

} // namespace rozpisky::documents

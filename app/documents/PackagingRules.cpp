// The data module's table events for returned packaging: the storing rules, the insert guard, the flush after posts.
#include "documents/PackagingRules.h"

#include "documents/DocumentAmounts.h"
#include "documents/KeyFilters.h"
#include "platform/NumberText.h"
#include "store/dbf/TableTransaction.h"

#include <cmath>
#include <exception>
#include <string>

namespace rozpisky::documents {

namespace {

// Title of the warnings the storing rules show.
constexpr const char* kTitle = "Vrácení obalů";

// The credit check compares sums of two-decimal amounts; this absorbs the binary representation of
// such sums (0.1 + 0.2 is not 0.3 in doubles) without letting a real cent through.
constexpr double kAmountNoise = 1e-6;

bool isBlank(const std::string& text) {
    // Only spaces count as blank, so a code that is empty or made only of spaces is blank.
    return text.find_first_not_of(' ') == std::string::npos;
}

// Inside a table transaction the commit makes the files durable, once for all the operation's posts.
void flushAfterPost(dbf::Table& table) {
    // Outside a transaction every post is flushed at once.
    if (!table.inTransaction())
        table.flush();
}

// Copies the packaging data of a returned-packaging row onto a new account row.
void fillAccountRow(dbf::Table& konto, const dbf::Table& row, long long adresaId, const std::string& kod) {
    // Cena and CenaKAR both take the row's CenaKAR; Vraceno starts at 0 because storingRules then
    // adds the change to it.
    konto.setInteger("AdresaID", adresaId);
    konto.setInteger("Poradi", row.asInteger("Poradi"));
    konto.setString("Kod", kod);
    konto.setString("Nazev", row.asString("Nazev"));
    konto.setFloat("Cena", row.asFloat("CenaKAR"));
    konto.setFloat("CenaKAR", row.asFloat("CenaKAR"));
    konto.setFloat("ProcDPH", row.asFloat("ProcDPH"));
    konto.setInteger("IDDPH", row.asInteger("IDDPH"));
    konto.setString("PopisDPH", row.asString("PopisDPH"));
    konto.setString("MJ", row.asString("MJ"));
    konto.setFloat("Zustatek", 0);
    konto.setFloat("Vraceno", 0);
}

// Sets a flag for the life of the scope and clears it at the end, also on error.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

} // namespace

void appendAccountRow(dbf::Table& konto, const dbf::Table& obaly, long long adresaId, long long poradi) {
    // Both prices come from the type's Cena; the row is posted at once with zero balance and zero
    // returned amount.
    konto.append();
    konto.setInteger("AdresaID", adresaId);
    konto.setInteger("Poradi", poradi);
    konto.setString("Kod", obaly.asString("Kod"));
    konto.setString("Nazev", obaly.asString("Nazev"));
    konto.setFloat("Cena", obaly.asFloat("Cena"));
    konto.setFloat("ProcDPH", obaly.asFloat("ProcDPH"));
    konto.setInteger("IDDPH", obaly.asInteger("IDDPH"));
    konto.setString("PopisDPH", obaly.asString("PopisDPH"));
    konto.setString("MJ", obaly.asString("MJ"));
    konto.setFloat("CenaKAR", obaly.asFloat("Cena"));
    konto.setFloat("Zustatek", 0);
    konto.setFloat("Vraceno", 0);
    konto.post();
}

void appendReturnedRow(dbf::Table& rows, const dbf::Table& obaly, const dbf::Table& doklad, long long adresaId) {
    // The document's key fields are copied so the row matches that document's filter; callers set
    // VkladaniObalu first, since afterInsert otherwise cancels the insert and beforePost would run
    // the storing rules.
    rows.append();
    rows.setInteger("Poradi", obaly.asInteger("Poradi"));
    rows.setString("Kod", obaly.asString("Kod"));
    rows.setString("Nazev", obaly.asString("Nazev"));
    rows.setFloat("ProcDPH", obaly.asFloat("ProcDPH"));
    rows.setString("PopisDPH", obaly.asString("PopisDPH"));
    rows.setInteger("IDDPH", obaly.asInteger("IDDPH"));
    rows.setString("MJ", obaly.asString("MJ"));
    rows.setFloat("CenaKAR", obaly.asFloat("Cena"));
    rows.setFloat("Vraceno", 0);
    rows.setInteger("AdresaID", adresaId);
    rows.setInteger("Rok", doklad.asInteger("Rok"));
    rows.setInteger("CisloDokl", doklad.asInteger("CisloDokl"));
    rows.setInteger("Prijem", doklad.asInteger("Prijem"));
    rows.setInteger("Sklad", doklad.asInteger("Sklad"));
    rows.setInteger("TypDokladu", doklad.asInteger("TypDokladu"));
    rows.setInteger("IDFirmy", doklad.asInteger("IDFirmy"));
    rows.post();
}

double ZaokrouhliMnozstvi(double quantity, const std::string& unit, const SeznamZaokrouhleni& seznam) {
    // A unit with no step, or with step 0, keeps its quantity unchanged.
    const double step = seznam.step(unit).value_or(0.0);
    if (step == 0)
        return quantity;
    // Rounds half away from zero symmetrically: with step 0.5, 1.3 gives floor(2.6 + 0.5) = 3, so
    // 1.5, and -1.3 gives -1.5.
    const double sign = quantity < 0 ? -1.0 : 1.0;
    return sign * step * std::floor(std::fabs(quantity / step) + 0.5);
}

PackagingRules::~PackagingRules() {
    // The handlers capture this, so they are removed before the object is gone.
    uninstall();
}

void PackagingRules::install() {
    // Edits, inserts and posts of DBVraceneObaly go through this object, and posts on all four
    // tables get the flush.
    c_.DBVraceneObaly.beforeEdit = [this](dbf::Table& t) { beforeEdit(t); };
    c_.DBVraceneObaly.afterInsert = [this](dbf::Table& t) { afterInsert(t); };
    c_.DBVraceneObaly.beforePost = [this](dbf::Table& t) { beforePost(t); };
    for (dbf::Table* t : {&c_.DBDoklad, &c_.DBDoklDPH, &c_.DBObalKonto, &c_.DBVraceneObaly})
        t->afterPost = flushAfterPost;
    installed_ = true;
}

void PackagingRules::uninstall() {
    // An object that never installed leaves the tables' handlers alone.
    if (!installed_)
        return;
    c_.DBVraceneObaly.beforeEdit = nullptr;
    c_.DBVraceneObaly.afterInsert = nullptr;
    c_.DBVraceneObaly.beforePost = nullptr;
    for (dbf::Table* t : {&c_.DBDoklad, &c_.DBDoklDPH, &c_.DBObalKonto, &c_.DBVraceneObaly})
        t->afterPost = nullptr;
    installed_ = false;
}

PackagingRules::Outcome PackagingRules::ulozMnozstvi(double quantity) {
    dbf::Table& rows = c_.DBVraceneObaly;
    if (!c_.DBObalKonto.isOpen())
        c_.DBObalKonto.open();
    dbf::TableTransaction tx(c_.journalPath(), {&rows, &c_.DBDoklad, &c_.DBObalKonto});
    // edit() fires beforeEdit, which records the old Vraceno; post() fires beforePost, which runs
    // the storing rules and sets lastOutcome.
    rows.edit();
    rows.setFloat("Vraceno", quantity);
    rows.post();
    // Only Failed rolls back; Reverted commits the row, which now holds its old quantity again.
    if (lastOutcome == Outcome::Failed) {
        tx.rollback();
        return lastOutcome;
    }
    tx.commit();
    return lastOutcome;
}

void PackagingRules::beforeEdit(dbf::Table& rows) {
    // Every change storingRules makes to the document and the account is the difference from this
    // value.
    PuvodniVraceno = rows.asFloat("Vraceno");
}

void PackagingRules::afterInsert(dbf::Table& rows) {
    // Rows can be inserted only while VkladaniObalu is set; any other insert is cancelled as soon
    // as it starts.
    if (!c_.VkladaniObalu)
        rows.cancel();
}

void PackagingRules::beforePost(dbf::Table& rows) {
    // Bulk-inserted zero rows skip the rules, so they change neither the document amount nor the
    // account.
    if (c_.VkladaniObalu)
        return;
    // Reset on every post, so lastOutcome describes only the most recent one.
    lastOutcome = Outcome::Stored;
    try {
        storingRules(rows);
    } catch (const std::exception& e) {
        lastOutcome = Outcome::Failed;
        const std::string text = e.what();
        // Edits the rules had started and not posted are dropped; posted changes stay.
        c_.DBDoklad.cancel();
        c_.DBObalKonto.cancel();
        try {
            c_.log.ZapisDoLogu("Chyba DBVraceneObalyBeforePost: " + text);
        } catch (...) {
        }
        c_.dialogs.error("Ukládání dokladu", "Při ukládání došlo k chybě.\r\nAsi nebudou souhlasit částky za obaly na "
                                             "dokladu.\r\n" +
                                                 text);
    }
    // The account filter is removed after every post that ran the rules, whether it succeeded or
    // failed, and an error here is ignored.
    try {
        dropFilter(c_.DBObalKonto);
    } catch (...) {
    }
}

void PackagingRules::storingRules(dbf::Table& rows) {
    const std::string kod = rows.asString("Kod");
    if (isBlank(kod))
        return;
    bool update = true;
    const long long adresaId = rows.asInteger("AdresaID");
    dbf::Table& konto = c_.DBObalKonto;
    dbf::Table& doklad = c_.DBDoklad;
    if (!konto.isOpen())
        konto.open();
    // Puts konto on the account row of this customer and code, or leaves it empty when there is
    // none.
    applyFilter(konto, accountCodeFilter(adresaId, kod));
    // With no customer (-1) the rounding, both checks and the log line are skipped, but the
    // document amount and the account are still updated.
    if (adresaId != -1) {
        const double vraceno =
            ZaokrouhliMnozstvi(rows.asFloat("Vraceno"), rows.asString("MJ"), c_.konfigurace.Zaokrouhleni);
        rows.setFloat("Vraceno", vraceno);
        const double entered = rows.asFloat("Vraceno");
        // Example: Zustatek 10 and Vraceno 4 on the account, where 2 of that came from this row
        // earlier, leave 8 available; entering 9 only warns and stores nothing less.
        const double available = konto.asFloat("Zustatek") - konto.asFloat("Vraceno") + PuvodniVraceno;
        if (available < entered && entered > 0 && c_.konfigurace.NahlasitPrekroceniObalovehoKonta)
            c_.dialogs.warning(kTitle, "Vrácené množství je větší než povoluje stav obalového konta.");
        if (c_.konfigurace.KontrolovatCastkuObaluNaDokladu && !doklad.asBoolean("JeDobropis")) {
            const DocumentAmounts a = DocumentAmounts::of(doklad);
            // Example: ZaObaly 20, Zaplaceno 0, CenaKAR 5 and a change from 2 to 4 give 30;
            // against Celkem 28 this exceeds the total, and with the prohibition set the row goes
            // back to 2 and nothing else changes.
            const double newCredit = a.ZaObaly + a.Zaplaceno + rows.asFloat("CenaKAR") * (entered - PuvodniVraceno);
            if (newCredit - (a.Celkem + a.ZaokrNew) > kAmountNoise) {
                c_.dialogs.warning(kTitle, "!!! VRÁTIT PENÍZE ZÁKAZNÍKOVI !!!\r\nČástka za obaly přesahuje hodnotu "
                                           "dokladu.");
                if (c_.konfigurace.ZakazatPrekroceniCastkyObaluNaDokladu) {
                    rows.setFloat("Vraceno", PuvodniVraceno);
                    update = false;
                    lastOutcome = Outcome::Reverted;
                }
            }
        }
        c_.log.ZapisDoLogu("Vraceno " + FloatToStrGeneral(rows.asFloat("Vraceno"), c_.fs) + " " +
                           rows.asString("Nazev") + ".");
    }
    if (!update)
        return;
    // Example: from 2 to 3 at CenaKAR 5 adds 5 to ZaObaly and 1 to the account's Vraceno.
    const double change = rows.asFloat("Vraceno") - PuvodniVraceno;
    UlozZaObaly(doklad, NaHalere(doklad.asFloat("ZaObaly") + rows.asFloat("CenaKAR") * change));
    // A code the customer has no account row for yet gets one, filled from this row.
    if (konto.isEmpty()) {
        konto.append();
        fillAccountRow(konto, rows, adresaId, kod);
    } else {
        konto.edit();
    }
    konto.setFloat("Vraceno", konto.asFloat("Vraceno") + change);
    konto.post();
}

void PackagingRules::DoplnitOstatniObaly() {
    dbf::Table& rows = c_.DBVraceneObaly;
    dbf::Table& doklad = c_.DBDoklad;
    if (c_.konfigurace.ZobrazitSWKBD)
        c_.dialogs.softKeyboard(false);
    // The current row is remembered before the filter and the inserts move the cursor.
    const dbf::Table::Bookmark mark = rows.bookmark();
    c_.dialogs.hourglass(true);
    // On any exit the insert flag is cleared, the cursor returns to the saved row if it can, and
    // the hourglass is switched off.
    struct End {
        PackagingRules& self;
        dbf::Table& rows;
        dbf::Table::Bookmark mark;
        ~End() {
            self.c_.VkladaniObalu = false;
            try {
                if (mark.valid())
                    rows.gotoBookmark(mark);
            } catch (...) {
            }
            self.c_.dialogs.hourglass(false);
        }
    } end{*this, rows, mark};
    c_.VkladaniObalu = true;
    applyFilter(rows, documentKeyFilter(doklad));

    // Codes are kept as " KOD;" pieces, so a search for " A1;" does not match " A12;".
    std::string codes;
    for (rows.first(); !rows.eof(); rows.next())
        codes += " " + rows.asString("KOD") + ";";

    const long long idFirmy = doklad.asInteger("IDFirmy");
    const long long idAdresy = doklad.asInteger("IDAdresy");
    dbf::Table& obaly = c_.DBObaly;
    for (obaly.first(); !obaly.eof(); obaly.next()) {
        const long long typeCompany = obaly.asInteger("IDFirmy");
        const std::string kod = obaly.asString("Kod");
        // Skipped: types of another company, and codes the document already has.
        if (!(typeCompany < 1 || typeCompany == idFirmy) || codes.find(" " + kod + ";") != std::string::npos)
            continue;
        appendReturnedRow(rows, obaly, doklad, idAdresy);
    }

    // Account rows are added only for a real customer, never for -1.
    if (idAdresy >= 0) {
        dbf::Table& konto = c_.DBObalKonto;
        if (!konto.isOpen())
            konto.open();
        const std::string oldFilter = konto.filter();
        const bool oldFiltered = konto.filtered();
        // The account's old filter text and state are put back on any exit, with errors ignored.
        struct Restore {
            dbf::Table& konto;
            std::string filter;
            bool filtered;
            ~Restore() {
                try {
                    konto.setFiltered(false);
                    konto.setFilter(filter);
                    konto.setFiltered(filtered);
                } catch (...) {
                }
            }
        } restore{konto, oldFilter, oldFiltered};
        applyFilter(konto, accountFilter(idAdresy));
        for (konto.first(); !konto.eof(); konto.next())
            codes += " " + konto.asString("KOD") + ";";
        // This loop has no company test: every type whose code is in neither set gets a zero
        // account row, the types just added to the document included.
        for (obaly.first(); !obaly.eof(); obaly.next()) {
            const std::string kod = obaly.asString("Kod");
            if (codes.find(" " + kod + ";") != std::string::npos)
                continue;
            appendAccountRow(konto, obaly, idAdresy, obaly.asInteger("Poradi"));
        }
    }
}

} // namespace rozpisky::documents

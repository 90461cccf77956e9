// The document print through a template.
#include "TiskDokladu.h"

#include "SablonaDokladu.h"
#include "TRozpVyhodnocovac.h"
#include "TSestava.h"
#include "platform/NumberText.h"
#include "store/DocumentFilters.h"

#include <cmath>
#include <memory>

namespace rozpisky {

namespace {

// Undoes what the print did to the shared tables, also when the print fails: DBDoklDPH is closed and the
// item filter of DBOperace removed.
class UklidTabulek {
public:
    // TiskDokladuPodleSablony builds a TSestava report from the document's template and gives it a
    // TRozpVyhodnocovac over the document, packaging, VAT and item tables. It then plays the
    // macros for the current DBDoklad record. DBDoklDPH is opened and DBOperace filtered to the
    // document's items for the print; UklidTabulek's destructor undoes both on every exit. Item
    // totals gathered in the loop are set on the evaluator before macro 3 prints. The lines are
    // moved out only after the page count is filled in.
    UklidTabulek(dbf::Table& doklDph, dbf::Table& operace) : doklDph_(doklDph), operace_(operace) {}
    ~UklidTabulek() {
        try {
            doklDph_.close();
            operace_.setFiltered(false);
            operace_.setFilter("");
        } catch (const std::exception&) {
            // Clearing a filter of an open table cannot fail in a way a caller could still act on.
        }
    }
    UklidTabulek(const UklidTabulek&) = delete;
    UklidTabulek& operator=(const UklidTabulek&) = delete;

private:
    dbf::Table& doklDph_;
    dbf::Table& operace_;
};

} // namespace

TiskDokladu::TiskDokladu(Tabulky& tabulky, const Konfigurace& konfigurace, TiskObalu& tiskObalu,
                         ExpressionFormats formaty)
    : tabulky_(tabulky), konfigurace_(konfigurace), tiskObalu_(tiskObalu), formaty_(std::move(formaty)) {}

bool TiskDokladu::PouzitSablonu(const Konfigurace& konfigurace, long long typDokladu, const std::string& idFormular) {
    // Types 990-999 always use the fixed layouts, whatever template is configured.
    if (typDokladu >= 990 && typDokladu <= 999)
        return false;
    return !konfigurace.VychoziFormular.empty() || !idFormular.empty() || konfigurace.TiskDokladuSOperacemi;
}

TAdrInfo TiskDokladu::FirmaDokladu() const {
    long long idFirmy = tabulky_.DBDoklad.asInteger("IDFirmy");
    for (const TAdrInfo& firma : konfigurace_.Firmy) {
        if (firma.ID == idFirmy)
            return firma;
    }
    return konfigurace_.AktualniFirma;
}

void TiskDokladu::TiskDokladuPodleSablony(std::vector<std::string>& lines) {
    lines.clear();
    dbf::Table& doklad = tabulky_.DBDoklad;
    dbf::Table& operace = tabulky_.DBOperace;

    // Declared first so it runs last: the report (and its evaluator) goes before the tables are put back.
    UklidTabulek uklid(tabulky_.DBDoklDPH, operace);

    SestavaVolby volby;
    volby.delkaRadku = konfigurace_.DelkaRadku;
    volby.formaty = formaty_;
    volby.nazevSablony = NazevSablonyDokladu(doklad.asString("IDFormular"), konfigurace_);
    auto sestava = std::make_unique<TSestava>(volby);
    // vyhodnocovac is used below only while sestava lives, and sestava goes before the tables are
    // put back.
    auto* vyhodnocovac = new TRozpVyhodnocovac("DOK", &doklad, formaty_);
    sestava->NastavVyhodnocovac(vyhodnocovac, true);
    vyhodnocovac->PridejTabulku("OBL", &tabulky_.DBVraceneObaly);
    vyhodnocovac->PridejTabulku("DPH", &tabulky_.DBDoklDPH);
    vyhodnocovac->PridejTabulku("OPE", &operace);

    if (!tabulky_.DBDoklDPH.isOpen())
        tabulky_.DBDoklDPH.open();
    // The filter is set before the table is opened or walked, so operace.first() below sees only
    // the items whose document order matches Poradi.
    operace.setFilter(FiltrOperaci(doklad.asInteger("Poradi")));
    operace.setFiltered(true);
    if (!operace.isOpen())
        operace.open();

    sestava->ZpracujSablonu(NactiSablonuDokladu(doklad.asString("IDFormular"), konfigurace_));

    // Items print only when configured and the template defines macro 0 or 1. TiskOpe passes that
    // decision on to the evaluator.
    const bool polozky = konfigurace_.TiskDokladuSOperacemi && (sestava->MaMakro(0) || sestava->MaMakro(1));
    vyhodnocovac->TiskOpe = polozky ? 1 : 0;
    vyhodnocovac->Firma = FirmaDokladu();

    const bool obaly = std::fabs(doklad.asFloat("ZaObaly")) > 0.01 || doklad.asInteger("ZadanyObal") != 0;
    // This early return leaves lines empty; the guards still destroy the report and restore the
    // tables.
    if (std::fabs(doklad.asFloat("Zaplaceno")) <= 0.01 && !obaly && !polozky)
        return;

    if (polozky) {
        sestava->TiskniMakro(0);
        double pocet = 0, cena = 0, dph = 0, cenaSDph = 0;
        operace.first();
        // Testing isEmpty first keeps an empty item set from printing macro 1, and next()
        // returning false ends the walk.
        for (bool dalsi = !operace.isEmpty(); dalsi; dalsi = operace.next()) {
            // Macro 1 prints while the cursor is on the item, before its amounts are added.
            sestava->TiskniMakro(1);
            const double pocetMJ = operace.asFloat("PocetMJ");
            const double cenaMJ = operace.asFloat("CenaMJ");
            const double dphRadku = operace.asFloat("DPH");
            pocet += pocetMJ;
            // Each line's price and price with VAT are rounded to 0.01 before they are added,
            // while quantity and VAT are summed unrounded.
            cena += Zaokrouhli(cenaMJ * pocetMJ, 0.01);
            dph += dphRadku;
            cenaSDph += Zaokrouhli(cenaMJ * pocetMJ + dphRadku, 0.01);
        }
        vyhodnocovac->PocetMJ = pocet;
        vyhodnocovac->Cena = cena;
        vyhodnocovac->Dph = dph;
        vyhodnocovac->CenaSDph = cenaSDph;
        sestava->TiskniMakro(3);
    }

    if (polozky || obaly)
        tiskObalu_.TiskniObalyADph(*sestava, *vyhodnocovac);

    // The 0.01 tolerance treats tiny floating residues as nothing paid, matching the early-return
    // test.
    if (std::fabs(doklad.asFloat("Zaplaceno")) > 0.01)
        sestava->TiskniMakroZnak('F');

    // The page count must be written into the output before DejVystup copies it.
    sestava->DoplnPocetStran();
    std::vector<std::string> vystup;
    sestava->DejVystup(vystup);
    sestava.reset(); // the end of the report is not part of the print
    lines = std::move(vystup);
}

} // namespace rozpisky

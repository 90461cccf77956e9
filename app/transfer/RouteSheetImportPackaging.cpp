// The returned-packaging rows prepared by the route-sheet import, and the test for unsent results.
#include "transfer/RouteSheetImport.h"

#include "store/dbf/Value.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace rozpisky {

namespace {

// One packaging-account row as the returned-packaging rows copy it.
struct RadekKonta {
    std::string kod;
    std::string nazev;
    double cenaKar = 0;
    double procDph = 0;
    double idDph = 0;
    std::string popisDph;
    std::string mj;
    double adresaId = 0;
};

// A packaging type as the link by Kod shows it.
struct TypObalu {
    double poradi = 0;
    long long idFirmy = 0;
};

// The key by which the link matches Kod values: letter case and trailing blanks do not count.
std::string klicKodu(const std::string& kod) {
    return dbf::upperCase(kod);
}

} // namespace

void RouteSheetImport::PripravVraceneObaly() {
    dbf::Table& doklad = t(TableId::DBDoklad);
    dbf::Table& konto = t(TableId::DBObalKonto);
    dbf::Table& obaly = t(TableId::DBObaly);
    dbf::Table& vracene = t(TableId::DBVraceneObaly);

    doklad.first();
    view_.setStatus("Příprava databáze vrácených obalů.");
    dialogs_.repaint();
    view_.setProgressPosition(1);
    view_.setProgressMax(doklad.recordCount());
    view_.showProgress(true);

    // The account rows of each customer in table order, and the packaging types of each code in the
    // order of DBObaly: built once, so each document costs only its own rows.
    std::unordered_map<long long, std::vector<RadekKonta>> ucty;
    for (konto.first(); !konto.eof(); konto.next()) {
        RadekKonta r;
        r.kod = konto.asString("Kod");
        r.nazev = konto.asString("Nazev");
        r.cenaKar = konto.asFloat("CenaKAR");
        r.procDph = konto.asFloat("ProcDPH");
        r.idDph = konto.asFloat("IDDPH");
        r.popisDph = konto.asString("PopisDPH");
        r.mj = konto.asString("MJ");
        r.adresaId = konto.asFloat("AdresaID");
        ucty[konto.asInteger("AdresaID")].push_back(std::move(r));
    }
    std::unordered_map<std::string, std::vector<TypObalu>> typy;
    for (obaly.first(); !obaly.eof(); obaly.next())
        typy[klicKodu(obaly.asString("Kod"))].push_back({obaly.asFloat("Poradi"), obaly.asInteger("IDFirmy")});

    std::int64_t position = 1;
    for (doklad.first(); !doklad.eof(); doklad.next()) {
        view_.setProgressPosition(++position);
        // A document without any address value has no account rows.
        if (doklad.asString("IDAdresy").empty())
            continue;
        const auto ucet = ucty.find(doklad.asInteger("IDAdresy"));
        if (ucet == ucty.end())
            continue;
        const long long idFirmy = doklad.asInteger("IDFirmy");
        std::string seen;
        for (const RadekKonta& r : ucet->second) {
            const auto typ = typy.find(klicKodu(r.kod));
            if (typ == typy.end())
                continue;
            for (const TypObalu& o : typ->second) {
                if (!(o.idFirmy < 1 || o.idFirmy == idFirmy) || seen.find(" " + r.kod + ";") != std::string::npos)
                    continue;
                vracene.append();
                vracene.setFloat("Poradi", o.poradi);
                vracene.setFloat("Vraceno", 0);
                vracene.setFloat("AdresaID", r.adresaId);
                vracene.setString("Kod", r.kod);
                vracene.setString("Nazev", r.nazev);
                vracene.setFloat("CenaKAR", r.cenaKar);
                vracene.setFloat("ProcDPH", r.procDph);
                vracene.setFloat("IDDPH", r.idDph);
                vracene.setString("PopisDPH", r.popisDph);
                vracene.setString("MJ", r.mj);
                for (const char* key : {"Rok", "CisloDokl", "Prijem", "Sklad", "TypDokladu", "IDFirmy"})
                    vracene.setFloat(key, doklad.asFloat(key));
                vracene.post();
                seen += " " + r.kod + ";";
            }
        }
    }

    konto.setFiltered(false);
    konto.setFilter("");
    view_.setProgressPosition(0);
    view_.showProgress(false);
}

bool RouteSheetImport::neodeslaneVysledky(RouteSheetStore& store) {
    dbf::Table& doklad = store.table(TableId::DBDoklad);
    dbf::Table& rozpiska = store.table(TableId::DBRozpiska);
    if (!doklad.isOpen())
        return false;
    const std::int64_t dokladu = doklad.filtered() ? doklad.physicalCount() : doklad.recordCount();
    if (dokladu == 0)
        return false;
    if (!rozpiska.isOpen())
        return true;
    const auto mark = rozpiska.bookmark();
    rozpiska.first();
    const bool odeslano = !rozpiska.eof() && rozpiska.asBoolean("Odeslano");
    if (mark.valid())
        rozpiska.gotoBookmark(mark);
    return !odeslano;
}

} // namespace rozpisky

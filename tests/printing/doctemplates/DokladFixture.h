// Test fixture of document prints: the nine tables in a temporary directory and helpers to add rows.
#pragma once

#include "RecordingLog.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "platform/NumberText.h"
#include "printing/TRozpVyhodnocovac.h"
#include "printing/TSestava.h"
#include "printing/TiskDokladu.h"
#include "printing/TiskObalu.h"
#include "store/DocumentFilters.h"
#include "store/Tabulky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace rozpisky::test {

// The packaging-and-VAT section as the document print's calling order describes it: macros 4 and 5 over
// the document's returned rows, 6, 7 and 8 over their VAT groups, A and B over the document's VAT rows
// (with zero rows added for packaging rates the document lacks), ZaObaly corrected, then C. The documents
// subsystem supplies the real one; this one lets the print be checked line by line on its own.
class ObalyADphProTest : public TiskObalu {
public:
    explicit ObalyADphProTest(Tabulky& t) : t_(t) {}
    int volani = 0;

    void TiskniObalyADph(TSestava& s, TRozpVyhodnocovac& v) override {
        ++volani;
        struct Skupina {
            double sazba, sDph, dph;
        };
        std::vector<Skupina> skupiny;
        double soucet = 0;
        dbf::Table& obl = t_.DBVraceneObaly;
        NastavitFiltrDokladu(obl, t_.DBDoklad);
        if (!obl.isOpen())
            obl.open();
        auto radky = [&](auto f) {
            obl.first();
            for (bool d = !obl.isEmpty(); d; d = obl.next())
                f();
        };
        if (v.TiskOpe > 0) {
            bool nejaky = false;
            radky([&] { nejaky = nejaky || std::fabs(obl.asFloat("Vraceno")) >= 0.001; });
            if (!nejaky)
                v.TiskOpe = 2;
        }
        s.TiskniMakro(4);
        radky([&] {
            double vraceno = obl.asFloat("Vraceno");
            if (std::fabs(vraceno) < 0.001)
                return;
            s.TiskniMakro(5);
            double hodnota = vraceno * obl.asFloat("CenaKAR");
            soucet += hodnota;
            double sazba = obl.asFloat("ProcDPH");
            Skupina* g = nullptr;
            for (auto& k : skupiny)
                if (std::fabs(k.sazba - sazba) < 0.0001) {
                    g = &k;
                    break;
                }
            if (!g)
                g = &skupiny.emplace_back(Skupina{sazba, 0, 0});
            g->sDph += hodnota;
            g->dph = g->sDph - Zaokrouhli(g->sDph * 100 / (100 + sazba), 0.01);
        });
        s.TiskniMakro(6);
        s.TiskniMakro(7);
        for (const auto& g : skupiny) {
            v.DoProcento = g.sazba, v.DoSDph = g.sDph, v.DoDph = g.dph;
            s.TiskniMakro(8);
        }
        obl.setFiltered(false);
        obl.setFilter("");
        s.TiskniMakroZnak('A');
        dbf::Table& dph = t_.DBDoklDPH;
        dbf::Table& dok = t_.DBDoklad;
        for (const auto& g : skupiny) {
            bool kryto = false;
            dph.first();
            for (bool d = !dph.isEmpty(); d; d = dph.next())
                kryto = kryto || std::fabs(dph.asFloat("Procento") - g.sazba) < 0.01;
            if (kryto)
                continue;
            KlicDokladu k = KlicDokladu::zTabulky(dok);
            long long pocet = dph.physicalCount();
            dph.append();
            dph.setInteger("Rok", k.Rok);
            dph.setInteger("CisloDokl", k.CisloDokl);
            dph.setInteger("Prijem", k.Prijem);
            dph.setInteger("Sklad", k.Sklad);
            dph.setInteger("TypDokladu", k.TypDokladu);
            dph.setInteger("Poradi", pocet);
            dph.setFloat("Procento", g.sazba);
            dph.post();
        }
        dph.first();
        for (bool d = !dph.isEmpty(); d; d = dph.next()) {
            double procento = dph.asFloat("Procento");
            v.Zaokr = procento < 0.01 ? dok.asFloat("ZaokrNew") : 0;
            v.DoProcento = v.DoSDph = v.DoDph = 0;
            for (const auto& g : skupiny)
                if (std::fabs(g.sazba - procento) < 0.01) {
                    v.DoProcento = g.sazba, v.DoSDph = g.sDph, v.DoDph = g.dph;
                    break;
                }
            s.TiskniMakroZnak('B');
        }
        if (std::fabs(soucet - dok.asFloat("ZaObaly")) >= 0.01) {
            dok.edit();
            dok.setFloat("ZaObaly", soucet);
            dok.post();
        }
        s.TiskniMakroZnak('C');
    }

private:
    Tabulky& t_;
};

// Days since 30 December 1899 of 10 December 2026 (the documents' issue date in these tests).
inline constexpr double kDatum10_12_2026 = 46366;

class DokladFixture : public ::testing::Test {
protected:
    DokladFixture() : tabulky(dir.path(), konfigurace, log, dialogs), obaly(tabulky) {
        tabulky.VytvoritDbfSoubory(true);
        konfigurace.DelkaRadku = 48;
        konfigurace.TiskDokladuSOperacemi = true;
        TAdrInfo firma;
        firma.ID = 5;
        firma.Oznaceni = "PH";
        firma.Jmeno = "PIVOVAR HORA";
        firma.Ulice = "Sladovní 1";
        firma.Obec = "Hora";
        firma.PSC = "12345";
        firma.ICO = "11223344";
        firma.DIC = "CZ11223344";
        firma.Provozovna = "Sklad Hora";
        firma.Ucet = "123/0100";
        konfigurace.Firmy = {konfigurace.AktualniFirma, firma};
    }

    struct Doklad {
        long long poradi = 7, cislo = 4711, typ = 10, zadanyObal = 1, idFirmy = 5;
        double celkem = 242, zaplaceno = 30, zaplSklad = 0, zaObaly = 0, zaokrNew = 0;
        bool dobropis = false;
        std::string jmeno = "Hostinec U Lípy", ulice = "Náves 3", mesto = "Lhota", psc = "54321", ico = "87654321",
                    dic = "CZ87654321", varSymb = "4711", uhrada = "hotově", idFormular;
    };

    // Appends a document (year 2026, store 1, receipt 0, issued 10.12.2026, due in 14 days) and stays on it.
    void pridejDoklad(const Doklad& d) {
        dbf::Table& t = tabulky.DBDoklad;
        t.append();
        t.setInteger("Poradi", d.poradi);
        t.setInteger("Rok", 2026);
        t.setInteger("CisloDokl", d.cislo);
        t.setInteger("Prijem", 0);
        t.setInteger("Sklad", 1);
        t.setInteger("TypDokladu", d.typ);
        t.setInteger("IDFirmy", d.idFirmy);
        t.setBoolean("JeDobropis", d.dobropis);
        t.setFloat("Celkem", d.celkem);
        t.setInteger("Splatnost", 14);
        t.setFloat("Zaplaceno", d.zaplaceno);
        t.setFloat("ZaplSklad", d.zaplSklad);
        t.setFloat("ZaObaly", d.zaObaly);
        t.setFloat("ZaokrNew", d.zaokrNew);
        t.setString("Uhrada", d.uhrada);
        t.setString("ICO", d.ico);
        t.setString("DIC", d.dic);
        t.setString("Jmeno", d.jmeno);
        t.setString("Ulice", d.ulice);
        t.setString("Mesto", d.mesto);
        t.setString("PSC", d.psc);
        t.setString("VarSymb", d.varSymb);
        t.setDateTime("DatOdeslan", kDatum10_12_2026);
        t.setDateTime("DatumZdani", kDatum10_12_2026);
        t.setString("IDFormular", d.idFormular);
        t.setInteger("ZadanyObal", d.zadanyObal);
        t.post();
    }

    void pridejPolozku(long long guidDokladu, const std::string& kod, const std::string& nazev, double pocet,
                       const std::string& mj, double cenaMJ, double procDph, double dph) {
        dbf::Table& t = tabulky.DBOperace;
        t.append();
        t.setInteger("GUIDDOKLAD", guidDokladu);
        t.setString("Kod", kod);
        t.setString("Nazev", nazev);
        t.setFloat("PocetMJ", pocet);
        t.setString("MJ", mj);
        t.setFloat("CenaMJ", cenaMJ);
        t.setFloat("ProcDPH", procDph);
        t.setFloat("DPH", dph);
        t.post();
    }

    // A returned-packaging row of the document with number `cislo` (the other key fields as pridejDoklad).
    void pridejObal(long long cislo, const std::string& nazev, double cenaKAR, double procDph, double vraceno) {
        dbf::Table& t = tabulky.DBVraceneObaly;
        t.append();
        t.setInteger("Rok", 2026);
        t.setInteger("CisloDokl", cislo);
        t.setInteger("Prijem", 0);
        t.setInteger("Sklad", 1);
        t.setInteger("TypDokladu", 10);
        t.setString("Nazev", nazev);
        t.setFloat("CenaKAR", cenaKAR);
        t.setFloat("ProcDPH", procDph);
        t.setFloat("Vraceno", vraceno);
        t.post();
    }

    void pridejDph(long long cislo, double procento, double zaklad, double dan, const std::string& popis = "") {
        dbf::Table& t = tabulky.DBDoklDPH;
        t.append();
        t.setInteger("Rok", 2026);
        t.setInteger("CisloDokl", cislo);
        t.setInteger("Prijem", 0);
        t.setInteger("Sklad", 1);
        t.setInteger("TypDokladu", 10);
        t.setFloat("Procento", procento);
        t.setFloat("Zaklad", zaklad);
        t.setFloat("Dan", dan);
        t.setString("Popis", popis);
        t.post();
    }

    // Moves DBDoklad to the document with number `cislo` and restricts DBDoklDPH to its rows, as the
    // document menu does before a print.
    void vyberDoklad(long long cislo) {
        dbf::Table& t = tabulky.DBDoklad;
        t.first();
        for (bool d = !t.isEmpty(); d; d = t.next())
            if (t.asInteger("CisloDokl") == cislo)
                break;
        ASSERT_EQ(t.asInteger("CisloDokl"), cislo);
        NastavitFiltrDokladu(tabulky.DBDoklDPH, t);
    }

    std::vector<std::string> tisk() {
        TiskDokladu tisk(tabulky, konfigurace, obaly);
        std::vector<std::string> lines{"stale"};
        tisk.TiskDokladuPodleSablony(lines);
        return lines;
    }

    TempDir dir;
    Konfigurace konfigurace;
    RecordingLog log;
    ScriptedDialogs dialogs;
    Tabulky tabulky;
    ObalyADphProTest obaly;
};

inline std::string sp(int n) {
    return std::string(size_t(n), ' ');
}

// The packaging-and-VAT section (macros 4 to C) the built-in template prints for invoice 4711 of the print tests
// (242.00 with a crate, ten 0,5 l bottles and a pallet returned, 30.00 paid).
// 21 %: gross 121 + 30 = 151, tax 151 - round(151 / 1.21) = 151 - 124.79 = 26.21; 12 %: gross 56, tax 6.
// The built-in template's recapitulation prints Zaklad - _ZAOKR - DO_SDPH - DO_DPH and Dan - DO_DPH:
// 200 - 151 - 26.21 = 22.79 and 42 - 26.21 = 15.79; the added 12 % row: 0 - 56 - 6 = -62 and -6.
inline std::vector<std::string> sekceObaluFaktury() {
    return {
        // macro 4
        "Var.sym.: 4711",
        "",
        "Vrácené obaly:",
        "Název",
        sp(21) + "Vráceno ks / Cena / Hodnota",
        // macro 5 for the three rows with a quantity
        "Přepravka",
        sp(29) + "1 / 121.00 / 121.00",
        "Láhev 0,5 l",
        sp(31) + "10 / 3.00 / 30.00",
        "Paleta",
        sp(31) + "1 / 56.00 / 56.00",
        // macros 6 and 7
        "",
        "Vyúčtování DPH za vr.obaly",
        sp(36) + "Základ / Daň",
        // macro 8 per packaging rate
        "  21%" + sp(29) + "124.79 / 26.21",
        "  12%" + sp(31) + "50.00 / 6.00",
        // macro A
        "",
        "Celkové vyúčtování DPH:",
        sp(36) + "Základ / Daň",
        // macro B: the document's 21 % row, then the zero row added for 12 %
        "21%   " + sp(29) + "22.79 / 15.79",
        "12%   " + sp(28) + "-62.00 / -6.00",
        // macro C, ZaObaly already corrected to 207; 242 - 207 - 30 = 5
        "",
        "Celkem k úhradě:      242.00",
        "Za vr.obaly    :      207.00",
        "Zaplaceno dříve:        0.00",
        "Zaplaceno      :       30.00",
        "Zbývá k úhradě :        5.00",
        "Obaly převzal  :",
        "",
        "Podpis:",
        "",
    };
}

} // namespace rozpisky::test

// The document printouts whose layout is fixed in code: receipt, cash document, addendum, and their dispatcher.
#include "documents/DocumentPrintouts.h"

#include "documents/DocumentAmounts.h"
#include "documents/PackagingVat.h"
#include "documents/PrintNumbers.h"
#include "platform/NumberText.h"
#include "printing/ZalomText.h"
#include "store/DocumentFilters.h"

#include <cmath>
#include <stdexcept>
#include <string_view>

namespace rozpisky::documents {

namespace {

// The device's settings with '.' as the decimal separator: the receipt, the cash document and the addendum
// write their amounts with it whatever the device uses (a copy, so the device's settings never change).
FormatSettings withDecimalPoint(const FormatSettings& fs) {
    // The copy is the only one changed, so the caller's settings keep their separator.
    FormatSettings copy = fs;
    copy.decimalSeparator = ".";
    return copy;
}

// F(ZaObaly) negated, or unchanged when it is below 0.01 (no "-0.00").
std::string packagingCredit(double zaObaly, const FormatSettings& fs) {
    // ZaObaly 150 prints as -150, and 0.004 prints as 0.004 because negating it could show
    // "-0.00".
    return amountText(std::fabs(zaObaly) < 0.01 ? zaObaly : -zaObaly, fs);
}

void appendEmpty(PrintLines& lines, int count) {
    for (int i = 0; i < count; ++i)
        lines.emplace_back();
}

// A date field "as text": the date (with its time when it has one) in the regional settings, or nothing for an
// empty field (which reads as day 0, 30 December 1899, and must not print as that day).
std::string dateFieldText(const dbf::Table& table, std::string_view field, const FormatSettings& fs) {
    // A date value of exactly 0 is taken as an empty field.
    const double value = table.asDateTime(field);
    return value == 0 ? std::string() : DateTimeToStr(value, fs);
}

// Prints the addendum with the given settings and may also change stored data: ZaObaly, the VAT
// rows and the rounding row.
void addendum(PrintLines& lines, PrintTables& tables, const FormatSettings& fs) {
    const PrintLayout layout = PrintLayout::of(tables.konfigurace);
    const std::string& I = layout.I;
    const int L = layout.L;
    dbf::Table& doklad = tables.DBDoklad;
    dbf::Table& obaly = tables.DBVraceneObaly;

    // Restricts the returned packaging to the current document until the filter is removed after
    // the packaging VAT block.
    obaly.setFilter(FiltrDokladu(doklad));
    obaly.setFiltered(true);

    lines.push_back(I + "Dodatek k fak. č.: " + doklad.asString("CisloDokl"));
    const std::string varSymb = doklad.asString("VarSymb");
    if (!varSymb.empty())
        lines.push_back(I + "Var. sym.: " + varSymb);
    appendEmpty(lines, 1);

    const double datOdeslan = doklad.asDateTime("DatOdeslan");
    lines.push_back(I + "Datum vystavení: " + dateFieldText(doklad, "DatOdeslan", fs));
    lines.push_back(I + "DUZP           : " + dateFieldText(doklad, "DatumZdani", fs));
    // The due date is DatOdeslan plus Splatnost days; Splatnost 14 puts it two weeks after issue.
    lines.push_back(I + "Datum splatn.  : " + DateToStr(datOdeslan + doklad.asFloat("Splatnost"), fs));
    appendEmpty(lines, 1);

    // Only type 997 prints its wrapped Poznamka2, as one entry whose lines are joined by CR LF.
    if (doklad.asInteger("TypDokladu") == 997) {
        lines.push_back(I + "Text:");
        lines.push_back(ZalomText(doklad.asString("Poznamka2"), L, I));
    }

    lines.push_back(I + "Vrácené obaly:");
    lines.push_back(I + "Název");
    lines.push_back(I + DoplnZleva("Vráceno ks / Cena / Hodnota", ' ', L));

    SeznamDphObalu seznam;
    double soucetObalu = 0;
    bool maObaly = false;
    // maObaly is set for any row of the document, even one skipped for a zero quantity, so "Obaly
    // převzal" can print with no packaging listed.
    for (obaly.first(); !obaly.eof(); obaly.next()) {
        maObaly = true;
        const double vraceno = obaly.asFloat("Vraceno");
        // Rows with |Vraceno| below 0.01 add nothing to the list, the sum or the VAT breakdown.
        if (std::fabs(vraceno) < 0.01)
            continue;
        const double cena = obaly.asFloat("CenaKAR");
        lines.push_back(I + obaly.asString("Nazev"));
        lines.push_back(I + DoplnZleva(quantityText(vraceno, fs) + " / " + amountText(cena, fs) + " / " +
                                           amountText(vraceno * cena, fs),
                                       ' ', L));
        soucetObalu += vraceno * cena;
        PridejObalDoDph(seznam, obaly);
    }

    appendEmpty(lines, 2);
    lines.push_back(I + "Vyúčtování DPH za obaly");
    lines.push_back(I + DoplnZleva("Základ / Daň", ' ', L));
    // When a rate has VAT, its base and tax are both printed negated. When it has no VAT but a
    // nonzero sDph, only the base is negated. Otherwise both values print as stored.
    for (const SazbaObalu& entry : seznam) {
        const std::string label = rateLabel(entry.sazba, fs);
        std::string values;
        if (std::fabs(entry.dph) >= 0.01)
            values = amountTextUntrimmed(-entry.zaklad(), fs) + " / " + amountTextUntrimmed(-entry.dph, fs);
        else if (std::fabs(entry.sDph) >= 0.01)
            values = amountTextUntrimmed(-entry.zaklad(), fs) + " / " + amountTextUntrimmed(entry.dph, fs);
        else
            values = amountTextUntrimmed(entry.zaklad(), fs) + " / " + amountTextUntrimmed(entry.dph, fs);
        // The label's character count, not its byte length, is subtracted so that accented labels
        // still right-align the values at width L.
        lines.push_back(I + label + DoplnZleva(values, ' ', L - characterCount(label)));
    }
    obaly.setFiltered(false);
    obaly.setFilter("");

    appendEmpty(lines, 1);
    lines.push_back(I + "Celkové vyúčtování DPH:");
    lines.push_back(I + DoplnZleva("Základ / Daň", ' ', L));
    // A credit that disagrees with the rows is corrected (with its rounding) before the statement uses it.
    if (std::fabs(soucetObalu - doklad.asFloat("ZaObaly")) >= 0.01)
        UlozZaObaly(doklad, soucetObalu);
    dbf::Table& dph = tables.DBDoklDPH;
    // The missing packaging-rate rows are added before the rounding row, and ZaokrNew is read only
    // after both have run.
    DoplnRadkyDph(seznam, dph, doklad);
    DoplnRadekZaokrouhleni(dph, doklad);
    const double zaokrNew = doklad.asFloat("ZaokrNew");
    ZaokrouhleniDph zaokrouhleni(zaokrNew);
    for (dph.first(); !dph.eof(); dph.next()) {
        const RadekSouhrnuDph radek =
            SouhrnDph(dph, seznam, zaokrouhleni.rounding(dph.asFloat("Procento")), fs);
        lines.push_back(I + radek.popis +
                        DoplnZleva(amountTextUntrimmed(radek.zaklad, fs) + " / " + amountTextUntrimmed(radek.dan, fs),
                                   ' ', L - characterCount(radek.popis)));
    }

    const double celkem = doklad.asFloat("Celkem");
    const double zaObaly = doklad.asFloat("ZaObaly");
    const double zaplaceno = doklad.asFloat("Zaplaceno");
    const double zaplSklad = doklad.asFloat("ZaplSklad");
    // The amount labels below are 16 characters wide, so the values fill the rest of the line; L
    // 28 leaves 12.
    const int w = L - 16;
    appendEmpty(lines, 1);
    lines.push_back(I + "Celkem k úhradě:" + DoplnZleva(amountText(celkem, fs), ' ', w));
    lines.push_back(I + "Za obaly       :" + DoplnZleva(packagingCredit(zaObaly, fs), ' ', w));
    lines.push_back(I + "Zaplaceno dříve:" + DoplnZleva(amountText(zaplSklad, fs), ' ', w));
    if (std::fabs(zaokrNew) > 0.0099)
        lines.push_back(I + "Zaokrouhlení   :" + DoplnZleva(amountText(zaokrNew, fs), ' ', w));
    lines.push_back(I + "Zaplaceno      :" + DoplnZleva(amountText(zaplaceno - zaplSklad, fs), ' ', w));
    // Celkem 500, ZaObaly 100, Zaplaceno 300 and ZaokrNew 0 leave 100, which prints; a remainder
    // of 0.01 or less is omitted.
    const double zbyva = NaHalere(celkem - zaObaly - zaplaceno + zaokrNew);
    if (std::fabs(zbyva) > 0.01)
        lines.push_back(I + "Zbývá k úhradě :" + DoplnZleva(amountText(zbyva, fs), ' ', w));
    appendEmpty(lines, 1);

    const std::string& poznamka = tables.konfigurace.PoznamkaUniverzalniPrijem;
    if (!poznamka.empty()) {
        appendEmpty(lines, 1);
        lines.push_back(ZalomText(poznamka, L, I));
        appendEmpty(lines, 1);
    }
    if (maObaly) {
        lines.push_back(I + "Obaly převzal  :");
        appendEmpty(lines, 1);
    }
    lines.push_back(I + "Podpis         :");
    appendEmpty(lines, 3);
}

// Empty values are skipped, but PSC and Obec share one line, which prints when either of them is
// set.
void companyLines(PrintLines& lines, const std::string& I, const TAdrInfo& firma) {
    auto add = [&](const std::string& value) {
        if (!value.empty())
            lines.push_back(I + value);
    };
    add(firma.Jmeno);
    add(firma.Jmeno2);
    add(firma.Ulice);
    if (!firma.PSC.empty() || !firma.Obec.empty())
        lines.push_back(I + firma.PSC + " " + firma.Obec);
    add(firma.ICO);
    add(firma.DIC);
    add(firma.Telefon);
    add(firma.Provozovna);
    add(firma.Ucet);
}

} // namespace

// Cash types 990 to 999 never use a template, whatever the configuration or the document's
// IDFormular say.
bool TiskPodleSablony(const PrintTables& tables) {
    const long long typ = tables.DBDoklad.asInteger("TypDokladu");
    if (typ >= 990 && typ <= 999)
        return false;
    return !tables.konfigurace.VychoziFormular.empty() || !tables.DBDoklad.asString("IDFormular").empty() ||
           tables.konfigurace.TiskDokladuSOperacemi;
}

// The cash-type test comes first, so a cash document never reaches the template or receipt
// branches.
void PripravTiskDokladu(PrintLines& lines, PrintTables& tables, const TemplatePrinter& templatePrinter) {
    const long long typ = tables.DBDoklad.asInteger("TypDokladu");
    if (typ >= 990 && typ <= 999) {
        printCashDocument(lines, tables);
    } else if (TiskPodleSablony(tables)) {
        if (!templatePrinter)
            throw std::runtime_error("template print not available");
        templatePrinter(lines);
    } else {
        printReceipt(lines, tables);
    }
}

void printAddendum(PrintLines& lines, PrintTables& tables) {
    addendum(lines, tables, withDecimalPoint(tables.fs));
}

void printReceipt(PrintLines& lines, PrintTables& tables) {
    const FormatSettings fs = withDecimalPoint(tables.fs);
    const PrintLayout layout = PrintLayout::of(tables.konfigurace);
    const std::string& I = layout.I;
    // The receipt labels are 13 characters wide; L 28 leaves 15 for each value.
    const int w = layout.L - 13;
    dbf::Table& doklad = tables.DBDoklad;

    // ZaObaly of exactly 0.01 skips the addendum.
    if (std::fabs(doklad.asFloat("ZaObaly")) > 0.01)
        addendum(lines, tables, fs);
    // Read after the addendum, which may have corrected ZaObaly.
    const double celkem = doklad.asFloat("Celkem");
    const double zaObaly = doklad.asFloat("ZaObaly");
    const double zaplaceno = doklad.asFloat("Zaplaceno");
    const double zaplSklad = doklad.asFloat("ZaplSklad");
    const double zaokrNew = doklad.asFloat("ZaokrNew");
    // The return comes after the addendum, so a receipt with no payment can still contain the
    // addendum.
    if (std::fabs(zaplaceno) <= 0.01)
        return;
    lines.push_back(I + "Stvrzenka o zapl. faktury");
    lines.push_back(I + DoplnZleva(doklad.asString("CisloDokl"), ' ', layout.L));
    appendEmpty(lines, 1);
    companyLines(lines, I, tables.konfigurace.AktualniFirma);
    appendEmpty(lines, 1);
    lines.push_back(I + "Fakturováno :" + DoplnZleva(amountText(celkem, fs), ' ', w));
    lines.push_back(I + "Za obaly    :" + DoplnZleva(packagingCredit(zaObaly, fs), ' ', w));
    lines.push_back(I + "Zapl. dříve :" + DoplnZleva(amountText(zaplSklad, fs), ' ', w));
    if (std::fabs(zaokrNew) > 0.0099)
        lines.push_back(I + "Zaokrouhlení:" + DoplnZleva(amountText(zaokrNew, fs), ' ', w));
    lines.push_back(I + "Zaplaceno   :" + DoplnZleva(amountText(zaplaceno - zaplSklad, fs), ' ', w));
    appendEmpty(lines, 1);
    lines.push_back(I + "Převzal     :");
    appendEmpty(lines, 1);
    lines.push_back(I + "Podpis      :");
    appendEmpty(lines, 5);
}

void printCashDocument(PrintLines& lines, PrintTables& tables) {
    const FormatSettings fs = withDecimalPoint(tables.fs);
    dbf::Table& doklad = tables.DBDoklad;
    const long long typ = doklad.asInteger("TypDokladu");
    // Type 997 prints only the addendum, with the same '.' settings.
    if (typ == 997) {
        addendum(lines, tables, fs);
        return;
    }
    const PrintLayout layout = PrintLayout::of(tables.konfigurace);
    const std::string& I = layout.I;
    const int L = layout.L;
    lines.push_back(I + "Doklad č.: " + doklad.asString("CisloDokl"));
    lines.push_back(I + "Var. sym.: " + doklad.asString("VarSymb"));
    // Type 998 prints as a cash payout; 999 and the other types from 990 to 996 print as cash
    // received.
    lines.push_back(I + (typ == 998 ? "Výdej hotovosti" : "Příjem hotovosti"));
    appendEmpty(lines, 1);
    lines.push_back(I + "Text:");
    lines.push_back(ZalomText(doklad.asString("Poznamka2"), L, I));
    lines.push_back(I + "Zaplaceno  :" +
                    DoplnZleva(amountText(doklad.asFloat("Zaplaceno") - doklad.asFloat("ZaplSklad"), fs), ' ', L - 12));
    appendEmpty(lines, 1);
    const double datZaplace = doklad.asDateTime("DatZaplace");
    lines.push_back(I + "Datum vystavení: " + dateFieldText(doklad, "DatZaplace", fs));
    // The due date is DatZaplace itself and is formatted directly, unlike the issue date above.
    lines.push_back(I + "Datum splatn.  : " + DateToStr(datZaplace, fs));
    const Konfigurace& k = tables.konfigurace;
    // The note is chosen by type: 998 uses the payout note, 999 the other-document note, and every
    // other cash type the general document note.
    const std::string& poznamka = typ == 998   ? k.PoznamkaVydajovePlatby
                                  : typ == 999 ? k.PoznamkaJinyDoklad
                                               : k.PoznamkaDoklad;
    if (!poznamka.empty()) {
        appendEmpty(lines, 1);
        lines.push_back(ZalomText(poznamka, L, I));
    }
    appendEmpty(lines, 2);
    lines.push_back(I + "Podpis         :");
    appendEmpty(lines, 3);
}

} // namespace rozpisky::documents

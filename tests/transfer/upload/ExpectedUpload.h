// Test data of the upload: a route with documents of two companies and the upload file expected for the
// first company, written out line by line.
#pragma once

#include "RouteTables.h"
#include "platform/DateTimeNumber.h"
#include "platform/FormatSettings.h"

#include <string>

namespace rozpisky::test {

// Decimal point, dates "dd/mm/yy", times "hh:nn:ss": the application's date-time form on a Czech device.
inline FormatSettings sampleFormat() {
    // With this form a DatTisku of EncodeDate(2026, 12, 13) + EncodeTime(14, 5, 9) comes out as
    // "13/12/26 14:05:09" in the expected file. A value with no time part comes out as the date
    // alone, "12/12/26".
    FormatSettings fs;
    fs.decimalSeparator = ".";
    fs.shortDateFormat = "dd/mm/yy";
    fs.dateSeparator = "/";
    fs.longTimeFormat = "hh:nn:ss";
    fs.timeSeparator = ":";
    return fs;
}

// A company of the company list with its identifier and upload suffix.
inline TAdrInfo firma(int id, const std::string& pripona = "") {
    TAdrInfo f;
    f.ID = id;
    // The suffix becomes the extension of the company's upload file: route sheet 12345 with suffix
    // XPR gives Rozp12345.XPR, the name ResultsUploadTest expects in the server inbox.
    f.PriponaOdeslaneRozpisky = pripona;
    return f;
}

// Company 1: an invoice printed at 14:05:09 with markup characters in its texts and four returned-packaging
// rows (two of them below a half and left out), a credit note (Prijem 1, never printed, negative amounts)
// and a document with Prijem 2 printed at midnight. Company 2: one document with one row. Records are
// added out of Poradi order; the upload follows the index.
inline TestDocument sampleInvoice() {
    // The expected file shows Zaplaceno as Zaplaceno minus ZaplSklad, 500 - 200 = 300, while
    // ZaObaly 75.5 goes out unchanged. The texts hold &, <, > and double quotes so that their
    // escaping in the file is checked.
    return TestDocument{.poradi = 1,
                        .idFirmy = 1,
                        .cisloDokl = 1001,
                        .rok = 2026,
                        .typDokladu = 1,
                        .sklad = 2,
                        .prijem = 0,
                        .varSymb = "261001",
                        .datTisku = EncodeDate(2026, 12, 13) + EncodeTime(14, 5, 9),
                        .ico = "12345678",
                        .dic = "CZ12345678",
                        .poznamka2 = "Pivo & limo <sud> \"U Lva\"",
                        .zaplaceno = 500,
                        .zaplSklad = 200,
                        .zaObaly = 75.5};
}

inline void fillSampleRoute(RouteTables& route) {
    // Rok is not set, so the TestDocument default 2026 applies. DatTisku stays 0 and the expected
    // file has no DatTisku element for this document. The empty VarSymb and ICO still appear as
    // empty elements, and the apostrophe in DIC is written as &apos;.
    const TestDocument dobropis{.poradi = 3,
                                .idFirmy = 1,
                                .cisloDokl = 1002,
                                .typDokladu = 5,
                                .sklad = 2,
                                .prijem = 1,
                                .varSymb = "",
                                .dic = "O'Brien",
                                .poznamka2 = "dobropis",
                                .zaplaceno = -250.4,
                                .zaplSklad = 0,
                                .zaObaly = 0};
    route.add(dobropis);
    // The only packaging row of the credit note has Vraceno 0, and the credit note's expected
    // VRACENEOBALY is empty.
    route.add(dobropis, TestPackaging{.poradi = 1, .kod = "KEG50", .cenaKAR = 1500, .vraceno = 0});
    const TestDocument faktura = sampleInvoice();
    route.add(faktura);
    // Rows go in with Poradi 4, 1, 2, 3, and the index orders them by Str(Poradi)+';'+Kod, so the
    // expected file lists KEG50 before BEDNA 'A'. The rows with Vraceno 0.5 and 0.4 do not appear
    // in it.
    route.add(faktura, TestPackaging{.poradi = 4, .kod = "BEDNA 'A'", .cenaKAR = 120.5, .vraceno = 2});
    route.add(faktura, TestPackaging{.poradi = 1, .kod = "KEG50", .cenaKAR = 1500, .vraceno = 1.5});
    route.add(faktura, TestPackaging{.poradi = 2, .kod = "LAHEV", .cenaKAR = 3, .vraceno = 0.5});
    route.add(faktura, TestPackaging{.poradi = 3, .kod = "PREP", .cenaKAR = 100, .vraceno = 0.4});
    // Company 2's only document goes into Rozp12345.XP2 alone. Its Poradi 2 falls between company
    // 1's documents, and the expected file of company 1 goes straight from CisloDokl 1001 to 1002
    // without it.
    const TestDocument druha{.poradi = 2,
                             .idFirmy = 2,
                             .cisloDokl = 2001,
                             .typDokladu = 1,
                             .sklad = 1,
                             .varSymb = "2001",
                             .zaplaceno = 99.9};
    route.add(druha);
    route.add(druha, TestPackaging{.poradi = 1, .kod = "SUD30", .cenaKAR = 900, .vraceno = 1});
    // Prijem 2 comes out as False, like Prijem 0, and only Prijem 1 comes out as TRUE. DatTisku at
    // midnight gives the date alone, and Zaplaceno 10 minus ZaplSklad 10 gives 0.
    route.add(TestDocument{.poradi = 4,
                           .idFirmy = 1,
                           .cisloDokl = 1003,
                           .typDokladu = 1,
                           .sklad = 2,
                           .prijem = 2,
                           .varSymb = "1003",
                           .datTisku = EncodeDate(2026, 12, 12),
                           .zaplaceno = 10,
                           .zaplSklad = 10});
    // Company 3 is not in the company list the upload tests set up, so this document goes into no
    // file. After a successful upload it is still closed like the other four.
    route.add(TestDocument{.poradi = 5, .idFirmy = 3, .cisloDokl = 3001});
}

// The file of company 1 for driver "R07", byte for byte.
inline std::string expectedCompany1() {
    // Indentation grows by two spaces for each nesting level, and the element order inside each
    // Doklad is fixed. The comparison is exact, so any change of whitespace or order here has to
    // match what the upload writes.
    const char* lines[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>",
        "  <Transfer>",
        "    <Verze>1.18</Verze>",
        "    <Autor>RozpiskyPDA</Autor>",
        "    <Rozpisky>",
        "      <Rozpiska>",
        "        <HlavickaRozpisky>",
        "          <Cislo>12345</Cislo>",
        "          <IDRidice>R07</IDRidice>",
        "          <Ridic>Jan Novák</Ridic>",
        "        </HlavickaRozpisky>",
        "        <DokladyRozpisky>",
        "          <Doklad>",
        "            <Prijem>False</Prijem>",
        "            <Sklad>2</Sklad>",
        "            <Rok>2026</Rok>",
        "            <TypDokladu>1</TypDokladu>",
        "            <CisloDokl>1001</CisloDokl>",
        "            <VarSymb>261001</VarSymb>",
        "            <DatTisku>13/12/26 14:05:09</DatTisku>",
        "            <ICO>12345678</ICO>",
        "            <DIC>CZ12345678</DIC>",
        "            <Poznamka2>Pivo &amp; limo &lt;sud&gt; &quot;U Lva&quot;</Poznamka2>",
        "            <Zaplaceno>300</Zaplaceno>",
        "            <ZaObaly>75.5</ZaObaly>",
        "            <VRACENEOBALY>",
        "              <Obal>",
        "                <Kod>KEG50</Kod>",
        "                <Cena>1500</Cena>",
        "                <Vraceno>1.5</Vraceno>",
        "              </Obal>",
        "              <Obal>",
        "                <Kod>BEDNA &apos;A&apos;</Kod>",
        "                <Cena>120.5</Cena>",
        "                <Vraceno>2</Vraceno>",
        "              </Obal>",
        "            </VRACENEOBALY>",
        "          </Doklad>",
        "          <Doklad>",
        "            <Prijem>TRUE</Prijem>",
        "            <Sklad>2</Sklad>",
        "            <Rok>2026</Rok>",
        "            <TypDokladu>5</TypDokladu>",
        "            <CisloDokl>1002</CisloDokl>",
        "            <VarSymb></VarSymb>",
        "            <ICO></ICO>",
        "            <DIC>O&apos;Brien</DIC>",
        "            <Poznamka2>dobropis</Poznamka2>",
        "            <Zaplaceno>-250.4</Zaplaceno>",
        "            <ZaObaly>0</ZaObaly>",
        "            <VRACENEOBALY>",
        "            </VRACENEOBALY>",
        "          </Doklad>",
        "          <Doklad>",
        "            <Prijem>False</Prijem>",
        "            <Sklad>2</Sklad>",
        "            <Rok>2026</Rok>",
        "            <TypDokladu>1</TypDokladu>",
        "            <CisloDokl>1003</CisloDokl>",
        "            <VarSymb>1003</VarSymb>",
        "            <DatTisku>12/12/26</DatTisku>",
        "            <ICO></ICO>",
        "            <DIC></DIC>",
        "            <Poznamka2></Poznamka2>",
        "            <Zaplaceno>0</Zaplaceno>",
        "            <ZaObaly>0</ZaObaly>",
        "            <VRACENEOBALY>",
        "            </VRACENEOBALY>",
        "          </Doklad>",
        "        </DokladyRozpisky>",
        "      </Rozpiska>",
        "    </Rozpisky>",
        "  </Transfer>",
    };
    std::string text;
    // Every line, the last one included, ends with CR LF, so the expected text ends with \r\n.
    for (const char* l : lines)
        text += std::string(l) + "\r\n";
    return text;
}

} // namespace rozpisky::test

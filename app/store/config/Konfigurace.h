// Every option of the application with its built-in default, and the lists the configuration supplies.
#pragma once

#include "store/config/SeznamZaokrouhleni.h"
#include "store/config/TAdrInfo.h"
#include "store/config/TFormularInfo.h"
#include "store/config/TSloupce.h"

#include <cstdint>
#include <string>

namespace rozpisky {

// Owned by the data module for the whole run. A default-constructed value holds the built-in defaults
// (everything zero, false or empty except where a default is written below); Rozpisky.cfg then changes it.
struct Konfigurace {
    // The company described by the option elements Jmeno .. Ucet and PriponaOdeslaneRozpisky (ID 0).
    TAdrInfo AktualniFirma = {0, "", "", "", "", "", "", "", "", "", "", "", "XPR"};

    bool NahlasitPrekroceniObalovehoKonta = false;
    bool BTPrinter = false;
    bool PoNacteniSmazatRozpisku = false;
    int PocetKopiiDokladu = 0;
    int PocetKopiiRozpisky = 0;
    int DelkaRadku = 28; // print line width; the fixed-layout prints use it as read
    int ZebraHorizontalOffset = 0;
    std::string ZebraTextPrefix;
    std::string JmenoFontuTiskarny;
    int PocetKopiiVracenychObalu = 0;
    bool PoOdeslaniUzavrit = true;
    bool KontrolovatCastkuObaluNaDokladu = true;
    bool ZakazatPrekroceniCastkyObaluNaDokladu = true;
    bool AutomatickeCislovaniNovychDokladu = true;
    std::string ZpusobTisku; // upper-cased; "RAW" and "BITMAP" print through the Zebra path
    std::string KodovaniTisku;
    std::string TypTiskarny;
    std::string JmenoTiskarny;
    int OdsazeniTiskuZlevaZnaku = 0; // left indent of printed lines in blanks; see OdsazeniTisku()
    std::string PoznamkaDoklad;
    std::string PoznamkaJinyDoklad;
    std::string PoznamkaUniverzalniPrijem;
    std::string PoznamkaVydajovePlatby;
    std::string BTComPortTiskarny;
    bool PlatbyRozpiskyPodleIDFirmy = false;
    bool SouhrnVracenychObaluPodleIDFirmy = false;
    bool VytvoritZastupceProgramu = false;
    bool ZobrazitSWKBD = true;
    bool KodovanyLogin = false;
    bool ZobrazitMenu = false;
    bool AutomatickyDoplnitObalyVDokladu = false;
    std::uint8_t FontCharSet = 0;
    bool UzavritPredTiskemVsechnyDoklady = true;
    std::string VychoziFormular; // trimmed
    bool TiskDokladuSOperacemi = false;
    int LimitStahovaniMB = 256; // a download announced larger than this is refused before anything is received

    TSloupceArr DokladySloupce;      // document list grid
    TSloupceArr ObalKontoSloupce;    // packaging account grid
    TSloupceArr VraceneObalySloupce; // returned-packaging grid
    TAddrInfoArr Firmy;              // company list
    TFormularInfoArr TiskoveFormulare;
    SeznamZaokrouhleni Zaokrouhleni; // SeznamZaokrouhleni of the data module

    // The left indent of printed lines: OdsazeniTiskuZlevaZnaku blanks (none for 0 or less).
    std::string OdsazeniTisku() const;
    // The template engine's line width: DelkaRadku, or 28 when it is below 20.
    int SirkaRadkuSablony() const { return DelkaRadku < 20 ? 28 : DelkaRadku; }
    // True when ZpusobTisku selects Zebra printing ("RAW" or "BITMAP").
    bool TiskNaZebru() const { return ZpusobTisku == "RAW" || ZpusobTisku == "BITMAP"; }
    // The port number of BTComPortTiskarny for the Zebra printing library: IR 0, COM1..COM8 1..8, FILE 9,
    // NET 10, COM9..COM12 11..14, anything else 6. Compared upper-cased.
    int CisloPortuTiskarny() const;
    // The first template whose ID equals id exactly, or nullptr.
    const TFormularInfo* NajitFormular(const std::string& id) const;

    // The reset that follows every settings download before the file is read again: the company list is
    // emptied, the four checking/locking options are true again and the upload suffix is "XPR".
    void ObnovitPoStazeniNastaveni();

    bool operator==(const Konfigurace&) const = default;
};

} // namespace rozpisky

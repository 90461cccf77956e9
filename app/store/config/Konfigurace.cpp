// Values derived from the options.
#include "store/config/Konfigurace.h"

#include "platform/TextCase.h"

namespace rozpisky {

std::string Konfigurace::OdsazeniTisku() const {
    // An indent of 0 or less gives an empty string; 3 gives three blanks.
    return OdsazeniTiskuZlevaZnaku > 0 ? std::string(static_cast<size_t>(OdsazeniTiskuZlevaZnaku), ' ') : "";
}

int Konfigurace::CisloPortuTiskarny() const {
    const std::string port = upperCase(BTComPortTiskarny);
    if (port == "IR")
        return 0;
    if (port == "FILE")
        return 9;
    if (port == "NET")
        return 10;
    static const char* const com[] = {"COM1", "COM2", "COM3", "COM4",  "COM5",  "COM6",
                                      "COM7", "COM8", "COM9", "COM10", "COM11", "COM12"};
    // The two tables are parallel, so the matched name's index picks the number: "COM9" at index 8
    // gives 11.
    static const int number[] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14};
    for (size_t i = 0; i < std::size(com); ++i)
        if (port == com[i])
            return number[i];
    // Reached by any other name, an empty one included.
    return 6;
}

const TFormularInfo* Konfigurace::NajitFormular(const std::string& id) const {
    // The comparison is exact, letter case included, and the first match in list order wins.
    for (const auto& f : TiskoveFormulare)
        if (f.ID == id)
            return &f;
    return nullptr;
}

void Konfigurace::ObnovitPoStazeniNastaveni() {
    Firmy.clear();
    KontrolovatCastkuObaluNaDokladu = true;
    ZakazatPrekroceniCastkyObaluNaDokladu = true;
    AutomatickeCislovaniNovychDokladu = true;
    PoOdeslaniUzavrit = true;
    AktualniFirma.PriponaOdeslaneRozpisky = "XPR";
}

} // namespace rozpisky

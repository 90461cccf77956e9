// The evaluator of document prints: the print variables (item totals, packaging VAT, the company) and table fields.
#pragma once

#include "TDatasetVyhodnocovac.h"
#include "store/config/TAdrInfo.h"

#include <string>

namespace rozpisky {

// Names are compared upper-cased. The print variables, all 0 or empty at creation and set directly by the
// document print: _POCETMJ, _CENA, _DPH, _CENASDPH, _TISKOPE, DO_PROCENTO, DO_SDPH, DO_DPH, _ZAOKR, _ZAOBALY,
// _ZAPLCELKEM, _VRACENOCELKEM, _NASOBEK (numbers) and FIR.ID (number), FIR.OZNACENI, FIR.JMENO, FIR.JMENO2,
// FIR.ULICE, FIR.OBEC, FIR.PSC, FIR.ICO, FIR.DIC, FIR.TELEFON, FIR.PROVOZOVNA, FIR.UCET (texts) from Firma.
// Every other name is a table field (TDatasetVyhodnocovac).
class TRozpVyhodnocovac : public TDatasetVyhodnocovac {
public:
    TRozpVyhodnocovac(const std::string& alias, dbf::Table* table, ExpressionFormats formats = {});

    int32_t NajdiPromennou(const std::string& name) override;
    bool DejPromennou(int32_t handle, int& kind) override;

    double PocetMJ = 0;       // _POCETMJ
    double Cena = 0;          // _CENA
    double Dph = 0;           // _DPH
    double CenaSDph = 0;      // _CENASDPH
    int TiskOpe = 0;          // _TISKOPE: 1 items printed, 0 not, 2 printed but no returned row has a quantity
    double DoProcento = 0;    // DO_PROCENTO
    double DoSDph = 0;        // DO_SDPH
    double DoDph = 0;         // DO_DPH
    double Zaokr = 0;         // _ZAOKR
    double ZaObaly = 0;       // _ZAOBALY
    double ZaplCelkem = 0;    // _ZAPLCELKEM
    double VracenoCelkem = 0; // _VRACENOCELKEM
    int Nasobek = 0;          // _NASOBEK
    TAdrInfo Firma;           // FIR.*; PriponaOdeslaneRozpisky is not a print variable
};

} // namespace rozpisky

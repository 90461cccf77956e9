// The built-in document print template, used when no configured template applies.
#include "SablonaDokladu.h"

namespace rozpisky {

// Each line exactly as it is printed from; long lines are written as adjacent literals.
const std::vector<std::string>& VychoziSablonaDokladu() {
    // clang-format off
    static const std::vector<std::string> kSablona = {
        /*  1 */ ".NP",
        /*  2 */ ".M0#{\"Daňový doklad č.:\"+Trim(Str(DOK.CisloDokl,10,0))}",
        /*  3 */ ".M0Dodavatel:",
        /*  4 */ ".M0.IF{Trim(FIR.JMENO)<>\"\";#FIR.JMENO}",
        /*  5 */ ".M0.IF{Trim(FIR.JMENO2)<>\"\";#FIR.JMENO2}",
        /*  6 */ ".M0.IF{Trim(FIR.ULICE)<>\"\";#FIR.ULICE}",
        /*  7 */ ".M0.IF{(Trim(FIR.PSC)<>\"\")or(Trim(FIR.OBEC)<>\"\");#FIR.PSC  #FIR.OBEC}",
        /*  8 */ ".M0.IF{(Trim(FIR.ICO)<>\"\")OR(Trim(FIR.DIC)<>\"\");#{FIR.ICO+\" \"+FIR.DIC}}",
        /*  9 */ ".M0.IF{Trim(FIR.UCET)<>\"\";#FIR.UCET}",
        /* 10 */ ".M0.IF{Trim(FIR.PROVOZOVNA)<>\"\";#FIR.PROVOZOVNA}",
        /* 11 */ ".M0",
        /* 12 */ ".M0Odběratel:",
        /* 13 */ ".M0.IF{DOK.Jmeno<>\"\";#{DOK.Jmeno}}",
        /* 14 */ ".M0.IF{DOK.Jmeno2<>\"\";#{DOK.Jmeno2}}",
        /* 15 */ ".M0.IF{Trim(DOK.Ulice)<>\"\";#DOK.Ulice}",
        /* 16 */ ".M0.IF{(Trim(DOK.PSC)<>\"\")or(Trim(DOK.Mesto)<>\"\");#DOK.PSC  #DOK.Mesto}",
        /* 17 */ ".M0.IF{(Trim(DOK.ICO)<>\"\")OR(Trim(DOK.DIC)<>\"\");#{\"IČ: \"+mid(DOK.ICO,1,8)+if(Trim(DOK.DIC)"
                 "<>\"\",\"  DIČ: \"+DOK.DIC,\"\")}}",
        /* 18 */ ".M0",
        /* 19 */ ".M0Datum vystavení: #{FormatDate(DOK.DatOdeslan,\"dd.mm.yyyy\")}",
        /* 20 */ ".M0DUZP           : #{FormatDate(DOK.DatumZdani,\"dd.mm.yyyy\")}",
        /* 21 */ ".M0Datum splatn.  : #{FormatDate(StrDate(DOK.DatOdeslan+DOK.Splatnost),\"dd.mm.yyyy\")}",
        /* 22 */ ".M0Forma úhrady   : #{DOK.Uhrada}",
        /* 23 */ ".M0Název",
        /* 24 */ ".M0#{SetRight(\"Počet MJ  Cena/MJ %DPH Celkem s DPH\",LineWidth)}",
        /* 25 */ ".M1.IF{pos(\"ZAOKROUHLENÍ\",OPE.Kod)=0;#{MID(OPE.Nazev,1,LineWidth)}}",
        /* 26 */ ".M1.IF{pos(\"ZAOKROUHLENÍ\",OPE.Kod)=0;#{SetRight(Trim(StrNum(OPE.PocetMJ,8))+\" \"+using(OPE."
                 "MJ,3)+StrTh(Str(OPE.CenaMJ,8,2))+StrNum(OPE.ProcDPH,5)+\"% \"+StrTh(Str(OPE.PocetMJ*OPE.Cena"
                 "MJ+OPE.DPH,11,2)),LineWidth)}}",
        /* 27 */ ".M3#{Repeat(\"-\",LineWidth)",
        /* 28 */ ".M3.SET\"TextMez\"=if(LineWidth<=39,\"\",if((len(Trim(StrTh(Str(_CENASDPH,10,2))))>7)OR(LineWi"
                 "dth<40),\"Mez.:\",\"Mezisoučet: \"))",
        /* 29 */ ".M3#{GetVar(\"TextMez\")+SetRight(if(LineWidth>45,\"#\"+Trim(StrNum(_POCETMJ,10)),\"\")+\" bez DP"
                 "H: \"+Trim(StrTh(Str(_CENA,10,2)))+\" vč.DPH: \"+Trim(StrTh(Str(_CENASDPH,10,2))),LineWidth-l"
                 "en(GetVar(\"TextMez\")))}",
        /* 30 */ ".M4.IF{_TISKOPE=0;#{IF(DOK.TypDokladu=997,\"Příjem obalů č.: \"+Str(DOK.CisloDokl,10,0),\"Dod"
                 "atek k fak.č.:\"+Str(DOK.CisloDokl,10,0))}}",
        /* 31 */ ".M4.IF{Trim(DOK.VarSymb)<>\"\";Var.sym.: #DOK.VarSymb}",
        /* 32 */ ".M4.IF{_TISKOPE=0;Datum vystavení: #{FormatDate(DOK.DatOdeslan,\"dd.mm.yyyy\")}}",
        /* 33 */ ".M4.IF{_TISKOPE=0;DUZP           : #{FormatDate(DOK.DatumZdani,\"dd.mm.yyyy\")}}",
        /* 34 */ ".M4.IF{_TISKOPE=0;Datum splatn.  : #{FormatDate(StrDate(DOK.DatOdeslan+DOK.Splatnost),\"dd."
                 "mm.yyyy\")}}",
        /* 35 */ ".M4",
        /* 36 */ ".M4.IF{(DOK.TypDokladu=997)and(Trim(DOK.Poznamka2)<>\"\");Text:}",
        /* 37 */ ".M4.IF{DOK.TypDokladu=997;#DOK.Poznamka2}",
        /* 38 */ ".M4.IF{_TISKOPE<>2;Vrácené #{if(MaskAnd(DOK.ZadanyObal,3)=3,\"zboží a obaly\",if(MaskAnd(DOK"
                 ".ZadanyObal,2)=2,\"zboží\",\"obaly\"))}:}",
        /* 39 */ ".M4.IF{_TISKOPE<>2;Název}",
        /* 40 */ ".M4.IF{_TISKOPE<>2;#{SetRight(\"Vráceno ks / Cena / Hodnota\",LineWidth)}}",
        /* 41 */ ".M5#{OBL.Nazev}",
        /* 42 */ ".M5#{SetRight(Trim(StrNum(OBL.Vraceno,10))+\" / \"+Trim(StrTh(Str(OBL.CenaKAR,10,2)))+\" / \"+"
                 "Trim(StrTh(Str(OBL.CenaKAR*OBL.Vraceno,10,2))),LineWidth)}",
        /* 43 */ ".M6.IF{_TISKOPE<>2;}",
        /* 44 */ ".M7.IF{_TISKOPE<>2;#{if(MaskAnd(DOK.ZadanyObal,3)=3,\"DPH za vrácené zboží a obaly\",if(Mask"
                 "And(DOK.ZadanyObal,2)=2,\"Vyúčtování DPH za vr.zboží\",\"Vyúčtování DPH za vr.obaly\"))}}",
        /* 45 */ ".M7.IF{_TISKOPE<>2;#{SetRight(\"Základ / Daň\", LineWidth)}}",
        /* 46 */ ".M8.IF{_TISKOPE<>2;#{StrNum(DO_PROCENTO,4)+\"%\"+SetRight(Trim(StrTh(Str(DO_SDPH-DO_DPH,10,2"
                 ")))+\" / \"+Trim(StrTh(Str(DO_DPH,10,2))),LineWidth-5)}}",
        /* 47 */ ".MA",
        /* 48 */ ".MACelkové vyúčtování DPH:",
        /* 49 */ ".MA#{SetRight(\"Základ / Daň\", LineWidth)}",
        /* 50 */ ".MB#{using(if(Trim(DPH.Popis)<>\"\",DPH.Popis,Trim(StrNum(DPH.Procento,4))+\"%\"),6)+SetRight("
                 "Trim(StrTh(Str(DPH.Zaklad-_ZAOKR-DO_SDPH-DO_DPH,8,2)))+\" / \"+Trim(StrTh(Str(DPH.Dan-DO_DPH"
                 ",8,2))),LineWidth-6)}",
        /* 51 */ ".MC",
        /* 52 */ ".MCCelkem k úhradě:#{StrTh(Str(DOK.Celkem,if(LineWidth<30,LineWidth-16,12),2))}",
        /* 53 */ ".MCZa #{using(if(MaskAnd(DOK.ZadanyObal,3)=3,\"zboží+obaly\",if(MaskAnd(DOK.ZadanyObal,2)=2,"
                 "\"vr.zboží\",\"vr.obaly\")),12)+\":\"+StrTh(Str(DOK.ZaObaly,if(LineWidth<30,LineWidth-16,12),2))"
                 "}",
        /* 54 */ ".MCZaplaceno dříve:#{StrTh(Str(DOK.ZaplSklad,if(LineWidth<30,LineWidth-16,12),2))}",
        /* 55 */ ".MC.IF{DOK.ZaokrNew>0.0099;Zaokrouhlení   :#{Str(DOK.ZaokrNew,if(LineWidth<30,LineWidth-16"
                 ",12),2)}}",
        /* 56 */ ".MCZaplaceno      :#{StrTh(Str(DOK.Zaplaceno-DOK.ZaplSklad,if(LineWidth<30,LineWidth-16,12"
                 "),2))}",
        /* 57 */ ".MC.IF{(DOK.Celkem-DOK.ZaObaly-DOK.Zaplaceno+DOK.ZaokrNew)>0;Zbývá k úhradě :#{StrTh(Str(D"
                 "OK.Celkem-DOK.ZaObaly-DOK.Zaplaceno+DOK.ZaokrNew,if(LineWidth<30,LineWidth-16,12),2))}}",
        /* 58 */ ".MC.IF{_TISKOPE<>2;#{if(MaskAnd(DOK.ZadanyObal,3)=3,if(LineWidth<=28,\"Vr.\",\"Vrácené \")+\"zb"
                 "oží a obaly\",if(MaskAnd(DOK.ZadanyObal,2)=2,\"Vrácené zboží\",\"Obaly\"))} převzal  :}",
        /* 59 */ ".MC",
        /* 60 */ ".MCPodpis:",
        /* 61 */ ".MC",
        /* 62 */ ".MF#{IF(DOK.TypDokladu=997,\"Stvrzenka za vrácené \"+if(MaskAnd(DOK.ZadanyObal,3)=3,\"zboží a"
                 " obaly\",if(MaskAnd(DOK.ZadanyObal,2)=2,\"zboží\",\"obaly\")),\"Stvrzenka o zapl. faktury\")}",
        /* 63 */ ".MF#{SetCenter(Str(DOK.CisloDokl,10,0),LineWidth)}",
        /* 64 */ ".MF",
        /* 65 */ ".MF.IF{Trim(FIR.Jmeno)<>\"\";#FIR.Jmeno}",
        /* 66 */ ".MF.IF{Trim(FIR.Jmeno2)<>\"\";#FIR.Jmeno2}",
        /* 67 */ ".MF.IF{Trim(FIR.Ulice)<>\"\";#FIR.Ulice}",
        /* 68 */ ".MF.IF{(Trim(FIR.PSC)<>\"\")or(Trim(FIR.OBEC)<>\"\") ;#FIR.PSC  #FIR.OBEC}",
        /* 69 */ ".MF.IF{Trim(FIR.ICO)<>\"\";#FIR.ICO}",
        /* 70 */ ".MF.IF{Trim(FIR.DIC)<>\"\";#FIR.DIC}",
        /* 71 */ ".MF.IF{Trim(FIR.Telefon)<>\"\";#FIR.Telefon}",
        /* 72 */ ".MF.IF{Trim(FIR.Provozovna)<>\"\";#FIR.Provozovna}",
        /* 73 */ ".MF.IF{Trim(FIR.Ucet)<>\"\";#FIR.Ucet}",
        /* 74 */ ".MF",
        /* 75 */ ".MFFakturováno :#{Str(DOK.Celkem,11,2)}",
        /* 76 */ ".MFZa #{using(if(MaskAnd(DOK.ZadanyObal,3)=3,\"zboží+ob.\",if(MaskAnd(DOK.ZadanyObal,2)=2,\"v"
                 "r.zboží\",\"vr.obaly\")),9)+\":\"+Str(DOK.ZaObaly,11,2)}",
        /* 77 */ ".MFZapl. dříve :#{Str(DOK.ZaplSklad,11,2)}",
        /* 78 */ ".MF.IF{DOK.ZaokrNew>0.0099;Zaokrouhlení:#{Str(DOK.ZaokrNew,11,2)}})",
        /* 79 */ ".MFZaplaceno   :#{Str(DOK.Zaplaceno - DOK.ZaplSklad,11,2)}",
        /* 80 */ ".MF",
        /* 81 */ ".MFPřevzal     :",
        /* 82 */ ".MF",
        /* 83 */ ".MFPodpis      :",
        /* 84 */ ".MF",
        /* 85 */ ".MF",
        /* 86 */ ".MF",
        /* 87 */ ".MF",
        /* 88 */ ".MF",
    };
    // clang-format on
    return kSablona;
}

} // namespace rozpisky

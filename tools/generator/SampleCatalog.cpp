// Czech towns, streets, venue and person names, VAT rates, packaging deposits and beverages for sample data.
#include "SampleCatalog.h"

#include <stdexcept>

namespace rozpisky::sample {

// Each list in this file is a function-local static, built once on the first call and returned by
// reference, so the reference stays valid for the rest of the program. Each Town pairs a name with
// its postcode in the "NNN NN" form that Town documents.
const std::vector<Town>& SampleCatalog::towns() {
    static const std::vector<Town> list = {
        {"Plzeň", "301 00"},          {"Praha 5", "150 00"},
        {"Brno", "602 00"},           {"České Budějovice", "370 01"},
        {"Hradec Králové", "500 03"}, {"Pardubice", "530 02"},
        {"Liberec", "460 01"},        {"Jihlava", "586 01"},
        {"Olomouc", "779 00"},        {"Zlín", "760 01"},
        {"Kladno", "272 01"},         {"Tábor", "390 02"},
        {"Písek", "397 01"},          {"Kolín", "280 02"},
        {"Příbram", "261 01"},        {"Třebíč", "674 01"},
        {"Znojmo", "669 02"},         {"Kutná Hora", "284 01"},
        {"Beroun", "266 01"},         {"Benešov", "256 01"},
        {"Mladá Boleslav", "293 01"}, {"Havlíčkův Brod", "580 01"},
        {"Strakonice", "386 01"},     {"Klatovy", "339 01"},
        {"Domažlice", "344 01"},      {"Rakovník", "269 01"},
        {"Mělník", "276 01"},         {"Litoměřice", "412 01"},
        {"Rokycany", "337 01"},       {"Sušice", "342 01"},
    };
    return list;
}

// Street names only; house numbers are not part of this list.
const std::vector<std::string>& SampleCatalog::streets() {
    static const std::vector<std::string> list = {
        "Náměstí Míru", "Husova",   "Palackého", "Masarykova", "Nádražní",      "Komenského", "Jiráskova",
        "Smetanova",    "Tyršova",  "Žižkova",   "Riegrova",   "Havlíčkova",    "Školní",     "Zahradní",
        "Lipová",       "Krátká",   "Dlouhá",    "Na Příkopě", "U Potoka",      "Sokolská",   "Pražská",
        "Plzeňská",     "Kostelní", "Mlýnská",   "Pivovarská", "Třída 1. máje", "Nerudova",   "Čechova",
    };
    return list;
}

// Venue kinds are kept apart from venue names so the two can be combined freely. For example,
// "Hospoda" and "U Zlatého lva" give one name from two independent picks.
const std::vector<std::string>& SampleCatalog::venueKinds() {
    static const std::vector<std::string> list = {
        "Hospoda", "Pivnice", "Restaurace", "Hostinec", "Bistro",
        "Kavárna", "Bufet",   "Potraviny",  "Vinárna",  "Sport bar",
    };
    return list;
}

// Every entry already carries its preposition ("U", "Na", "Pod"), so a name from here can be used
// as it stands.
const std::vector<std::string>& SampleCatalog::venueNames() {
    static const std::vector<std::string> list = {
        "U Zlatého lva", "Na Růžku",  "U Tří bratrů",  "U Černého koně", "Na Rychtě",         "U Kostela",
        "Pod Lipou",     "U Nádraží", "Na Křižovatce", "U Modré hvězdy", "U Bílé labutě",     "Na Sokolovně",
        "U Kovárny",     "Na Hrázi",  "U Mlýna",       "Na Hřišti",      "U Zeleného stromu", "Pod Kaštany",
        "U Dvou koček",  "Na Baště",  "U Rozvařilů",   "Na Ovčíně",      "U Jelena",          "Na Poště",
        "U Kašny",       "Pod Věží",  "U Hasičů",      "Na Kopečku",     "U Šenku",           "Na Statku",
    };
    return list;
}

// The male and female first names are kept apart so each can be paired with the matching form of a
// Surname.
const std::vector<std::string>& SampleCatalog::maleFirstNames() {
    static const std::vector<std::string> list = {
        "Jan", "Petr", "Josef", "Pavel", "Martin", "Tomáš", "Jiří", "Lukáš", "Jaroslav", "Miroslav",
    };
    return list;
}

// There are ten entries, the same count as maleFirstNames.
const std::vector<std::string>& SampleCatalog::femaleFirstNames() {
    static const std::vector<std::string> list = {
        "Marie", "Jana", "Eva", "Hana", "Lenka", "Věra", "Zdeňka", "Kateřina", "Alena", "Růžena",
    };
    return list;
}

// Each Surname holds both grammatical forms, so one pick serves either gender. Take male or female
// according to the first-name list drawn from; for example, "Novák" goes with "Jan" and "Nováková"
// goes with "Marie".
const std::vector<Surname>& SampleCatalog::surnames() {
    static const std::vector<Surname> list = {
        {"Novák", "Nováková"},       {"Svoboda", "Svobodová"},   {"Novotný", "Novotná"},
        {"Dvořák", "Dvořáková"},     {"Černý", "Černá"},         {"Procházka", "Procházková"},
        {"Kučera", "Kučerová"},      {"Veselý", "Veselá"},       {"Horák", "Horáková"},
        {"Němec", "Němcová"},        {"Pokorný", "Pokorná"},     {"Marek", "Marková"},
        {"Pospíšil", "Pospíšilová"}, {"Hájek", "Hájková"},       {"Jelínek", "Jelínková"},
        {"Král", "Králová"},         {"Růžička", "Růžičková"},   {"Beneš", "Benešová"},
        {"Fiala", "Fialová"},        {"Sedláček", "Sedláčková"}, {"Doležal", "Doležalová"},
        {"Zeman", "Zemanová"},       {"Kolář", "Kolářová"},      {"Navrátil", "Navrátilová"},
        {"Čermák", "Čermáková"},     {"Vaněk", "Vaňková"},       {"Urban", "Urbanová"},
    };
    return list;
}

// Two of the eight entries are empty, so a uniform pick gives no note in one case out of four.
// When an empty note goes through XmlWriter::text, no element is written at all.
const std::vector<std::string>& SampleCatalog::addressNotes() {
    static const std::vector<std::string> list = {
        "",
        "",
        "Vykládka ze dvora, zvonit u brány.",
        "Otevřeno od 10:00, dříve nevykládat.",
        "Volat předem: vedoucí směny.",
        "Sudy do sklepa, vchod z ulice.",
        "Prázdné obaly vrací jen majitel.",
        "Platba hotově při převzetí.",
    };
    return list;
}

// There are three producer names. A company number has to be reduced into the range 0 to 2 before
// it can index this list.
const std::vector<std::string>& SampleCatalog::companyNames() {
    static const std::vector<std::string> list = {
        "Pivovar Zlatý Klas a.s.",
        "Nápoje Vysočina s.r.o.",
        "Minerální prameny Šumava",
    };
    return list;
}

// The three rates carry IDDPH 2, 1 and 0. Every vatPercent used in packaging() and beverages() is
// 21, 12 or 0, so vatRate() never throws for catalog entries.
const std::vector<VatRate>& SampleCatalog::vatRates() {
    static const std::vector<VatRate> list = {
        {21, 2, "Základní sazba 21 %", "DPH 21 %"},
        {12, 1, "Snížená sazba 12 %", "DPH 12 %"},
        {0, 0, "Nulová sazba 0 %", "DPH 0 %"},
    };
    return list;
}

// This is a linear search over the three rates and returns the first one whose percent matches.
const VatRate& SampleCatalog::vatRate(int percent) {
    for (const auto& rate : vatRates())
        if (rate.percent == percent)
            return rate;
    // Any percent not in vatRates(), for example 15, is rejected here rather than mapped to a
    // default rate.
    throw std::invalid_argument("no VAT rate of " + std::to_string(percent) + " %");
}

// Deposits are in cents with VAT included. For example, PR20 is 10000 = 100.00 at 21 %, and LA05
// is 300 = 3.00 at 0 %. Only PAL and PALP are marked common (IDFirmy 0). Every non-empty bottle or
// crate code in beverages() names one of the entries here, while PAL and PALP are referenced by no
// beverage.
const std::vector<PackagingTemplate>& SampleCatalog::packaging() {
    static const std::vector<PackagingTemplate> list = {
        {"PR20", "Přepravka 20 × 0,5 l", 21, 10000, 1600, false},
        {"PR24", "Přepravka 24 × 0,33 l", 21, 10000, 1500, false},
        {"PR12", "Přepravka 12 × 1 l", 21, 8000, 1400, false},
        {"LA05", "Láhev 0,5 l", 0, 300, 400, false},
        {"LA033", "Láhev 0,33 l", 0, 300, 300, false},
        {"LA1", "Láhev 1 l", 0, 500, 600, false},
        {"SU30", "Sud 30 l", 0, 150000, 10000, false},
        {"SU50", "Sud 50 l", 0, 200000, 13000, false},
        {"PAL", "Paleta EUR 1200 × 800", 21, 45000, 25000, true},
        {"PALP", "Půlpaleta 800 × 600", 21, 25000, 12000, true},
    };
    return list;
}

// Take 1001 as an example: 20 bottles per crate, 1290 = 12.90 per piece without VAT, 21 % VAT, 900
// g per bottle, bottle LA05 in crate PR20. Kegged beer is sold per litre, so for 1101 the 30 is
// litres in the SU30 keg and 3250 is the price per litre. PET items have no bottle or crate code
// and so carry no packaging deposit.
const std::vector<Beverage>& SampleCatalog::beverages() {
    static const std::vector<Beverage> list = {
        {"1001", "Pivo světlé výčepní 10° láhev 0,5 l", "ks", 20, 1290, 21, 900, "LA05", "PR20"},
        {"1002", "Pivo světlý ležák 12° láhev 0,5 l", "ks", 20, 1790, 21, 900, "LA05", "PR20"},
        {"1003", "Pivo tmavé 11° láhev 0,5 l", "ks", 20, 1650, 21, 900, "LA05", "PR20"},
        {"1004", "Pivo nealkoholické láhev 0,5 l", "ks", 20, 1390, 21, 900, "LA05", "PR20"},
        {"1005", "Pivo světlý ležák 12° láhev 0,33 l", "ks", 24, 1490, 21, 630, "LA033", "PR24"},
        {"1101", "Pivo světlé výčepní 10° sud 30 l", "l", 30, 3250, 21, 1340, "SU30", ""},
        {"1102", "Pivo světlé výčepní 10° sud 50 l", "l", 50, 3150, 21, 1260, "SU50", ""},
        {"1103", "Pivo světlý ležák 12° sud 30 l", "l", 30, 4390, 21, 1340, "SU30", ""},
        {"1104", "Pivo světlý ležák 12° sud 50 l", "l", 50, 4290, 21, 1260, "SU50", ""},
        {"2001", "Limonáda citron 0,33 l sklo", "ks", 24, 1190, 12, 630, "LA033", "PR24"},
        {"2002", "Limonáda pomeranč 1 l sklo", "ks", 12, 2290, 12, 1600, "LA1", "PR12"},
        {"2003", "Limonáda malina 1,5 l PET", "ks", 6, 2190, 12, 1550, "", ""},
        {"2004", "Tonik 0,33 l sklo", "ks", 24, 1590, 12, 630, "LA033", "PR24"},
        {"3001", "Minerální voda perlivá 1,5 l PET", "ks", 6, 1590, 12, 1550, "", ""},
        {"3002", "Minerální voda jemně perlivá 0,5 l PET", "ks", 12, 1190, 12, 530, "", ""},
        {"3003", "Minerální voda neperlivá 1,5 l PET", "ks", 6, 1390, 12, 1550, "", ""},
        {"3004", "Pramenitá voda 1 l sklo", "ks", 12, 1890, 12, 1600, "LA1", "PR12"},
    };
    return list;
}

} // namespace rozpisky::sample

// The fixed word lists and price lists the route-sheet generator draws its realistic Czech content from.
#pragma once

#include <string>
#include <vector>

namespace rozpisky::sample {

struct Town {
    std::string name;
    std::string psc; // "301 00"
};

// A surname in its male and female form ("Novák", "Nováková").
struct Surname {
    std::string male;
    std::string female;
};

// A VAT rate as the head office sends it with every priced row.
struct VatRate {
    int percent;          // 21, 12 or 0
    int id;               // IDDPH
    std::string popis;    // PopisDPH, at most 30 bytes
    std::string rowLabel; // Popis of a recapitulation row
};

// A packaging type before it is given to a company: the company's number is put in front of the code.
struct PackagingTemplate {
    std::string code;     // "PR20"
    std::string name;     // "Přepravka 20 × 0,5 l"
    int vatPercent;       // 21 or 0
    long long priceCents; // deposit per unit, VAT included
    int weightGrams;      // empty unit
    bool common;          // belongs to every company (IDFirmy 0) instead of one company
};

// A beverage sold on the route; prices are per unit of measure without VAT.
struct Beverage {
    std::string code; // "1001"; the company's number is put in front
    std::string name;
    std::string unit;     // MJ: "ks" or "l"
    int perPackage;       // VBaleni: bottles in a crate, litres in a keg
    long long priceCents; // per unit, without VAT
    int vatPercent;
    int weightGrams;    // per unit, container included
    std::string bottle; // packaging template code of the bottle or keg, "" when none
    std::string crate;  // packaging template code of the crate, "" when none
};

class SampleCatalog {
public:
    static const std::vector<Town>& towns();
    static const std::vector<std::string>& streets();
    static const std::vector<std::string>& venueKinds(); // "Hospoda", "Pivnice", ...
    static const std::vector<std::string>& venueNames(); // "U Zlatého lva", "Na Růžku", ...
    static const std::vector<std::string>& maleFirstNames();
    static const std::vector<std::string>& femaleFirstNames();
    static const std::vector<Surname>& surnames();
    static const std::vector<std::string>& addressNotes(); // may be empty texts
    static const std::vector<std::string>& companyNames(); // producer names, picked by company number
    static const std::vector<VatRate>& vatRates();
    static const VatRate& vatRate(int percent);
    static const std::vector<PackagingTemplate>& packaging();
    static const std::vector<Beverage>& beverages();
};

} // namespace rozpisky::sample

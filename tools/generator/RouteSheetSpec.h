// What a generated route sheet should contain: its header values, its size and the seed of its content.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace rozpisky::sample {

// Every count is exact in the output: `documents` documents with `linesPerDocument` lines each, `customers`
// addresses with `accountRowsPerCustomer` packaging-account rows each, round(documents × creditNoteShare)
// credit notes and round(documents × noAddressShare) documents without address (IDAdresy -1; never a credit
// note, so at most the documents that are not credit notes). With no customers every document is without address.
struct RouteSheetSpec {
    long long number = 1001; // Cislo, 1 to 999999999
    std::chrono::year_month_day date{std::chrono::year{2026}, std::chrono::March, std::chrono::day{16}};
    std::string driverName = "Josef Kolář"; // Ridic, at most 30 bytes of UTF-8
    std::vector<int> companyIds = {1, 2};   // IDFirmy of the companies, 1 to 9999, distinct
    int documents = 20;                     // 0 to 100000
    int linesPerDocument = 8;               // 0 to 500
    int customers = 10;                     // 0 to 100000
    int accountRowsPerCustomer = 4;         // 0 to 100
    double creditNoteShare = 0.05;          // 0 to 1
    double noAddressShare = 0.05;           // 0 to 1
    std::uint64_t seed = 1;
    char decimalSeparator = '.'; // '.' or ',': the device's decimal separator
    // When not empty, the venue names of the customers in turn instead of generated ones (any text; escaped).
    std::vector<std::string> customerNames;
};

} // namespace rozpisky::sample

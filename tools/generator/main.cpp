// rozpisky-sample: writes a generated route sheet for import tests, benchmarks and demonstrations.
#include "RouteSheetGenerator.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using rozpisky::sample::RouteSheetSpec;

// The usage text is printed to stdout for help and to stderr after a usage error.
const char* kUsage = "usage: rozpisky-sample route-sheet --number N [options]\n"
                     "  --documents D         documents in the route sheet (default 20)\n"
                     "  --lines L             lines per document (default 8)\n"
                     "  --customers C         customers with an address (default 10)\n"
                     "  --account-rows R      packaging-account rows per customer (default 4)\n"
                     "  --credit-share X      share of credit notes, 0 to 1 (default 0.05)\n"
                     "  --no-address-share X  share of documents without address, 0 to 1 (default 0.05)\n"
                     "  --companies 1,2       IDs of the companies (default 1,2)\n"
                     "  --date YYYY-MM-DD     date of the route sheet (default 2026-03-16)\n"
                     "  --driver NAME         driver's name (default Josef Kolář)\n"
                     "  --decimal-separator C '.' or ',' as the device reads decimals (default '.')\n"
                     "  --seed S              seed of the content (default 1); the same options give the same bytes\n"
                     "  --out FILE            write to FILE instead of standard output\n";

// This is a separate type so that main can tell bad options (usage shown, exit 2) from other
// failures (exit 1).
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole text must be consumed. As a result, "12x", an empty text, a leading '+' or blank, and
// values outside long long are all rejected.
long long wholeNumber(std::string_view option, std::string_view text) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw UsageError(std::string(option) + " needs a whole number, not \"" + std::string(text) + "\"");
    return value;
}

// std::stod also accepts leading blanks and forms such as "1e-2". A failed conversion is caught
// and treated as nothing consumed. The 0 to 1 range is not checked here; generateRouteSheet is
// declared to throw std::invalid_argument for out-of-range values, which main reports with exit 1.
double share(std::string_view option, const std::string& text) {
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size())
        throw UsageError(std::string(option) + " needs a number from 0 to 1, not \"" + text + "\"");
    return value;
}

std::chrono::year_month_day isoDate(const std::string& text) {
    int y = 0;
    unsigned m = 0, d = 0;
    char tail = 0;
    // The text must be exactly 10 characters, and the trailing %c must find nothing so that sscanf
    // returns 3. Month and day are parsed but not range-checked here.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3)
        throw UsageError("--date needs YYYY-MM-DD, not \"" + text + "\"");
    return std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

// Because the loop runs while start <= size, a trailing or doubled comma yields an empty piece,
// which wholeNumber rejects. For example, "1,2," fails. "1,2" gives pieces "1" and "2", then start
// becomes 4 and the loop ends.
std::vector<int> companyList(const std::string& text) {
    std::vector<int> ids;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        ids.push_back(
            static_cast<int>(wholeNumber("--companies", std::string_view(text).substr(start, comma - start))));
        start = comma + 1;
    }
    return ids;
}

// Thrown for --help or -h anywhere among the options: the usage goes to stdout and nothing is generated.
struct HelpAsked {};

// Help is looked for before any parsing, so "-h" wins even where it would be some option's value
// or where another option is invalid.
int routeSheet(int argc, char** argv) {
    RouteSheetSpec sheet;
    bool haveNumber = false;
    std::string outFile;
    for (int i = 2; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h")
            throw HelpAsked{};
    // Options come in name-value pairs after the command. A repeated option keeps its last value.
    for (int i = 2; i < argc; ++i) {
        std::string_view option = argv[i];
        if (i + 1 >= argc)
            throw UsageError(std::string(option) + " needs a value");
        std::string value = argv[++i];
        if (option == "--number") {
            sheet.number = wholeNumber(option, value);
            haveNumber = true;
        } else if (option == "--documents") {
            sheet.documents = static_cast<int>(wholeNumber(option, value));
        } else if (option == "--lines") {
            sheet.linesPerDocument = static_cast<int>(wholeNumber(option, value));
        } else if (option == "--customers") {
            sheet.customers = static_cast<int>(wholeNumber(option, value));
        } else if (option == "--account-rows") {
            sheet.accountRowsPerCustomer = static_cast<int>(wholeNumber(option, value));
        } else if (option == "--credit-share") {
            sheet.creditNoteShare = share(option, value);
        } else if (option == "--no-address-share") {
            sheet.noAddressShare = share(option, value);
        } else if (option == "--companies") {
            sheet.companyIds = companyList(value);
        } else if (option == "--date") {
            sheet.date = isoDate(value);
        } else if (option == "--driver") {
            sheet.driverName = value;
        } else if (option == "--decimal-separator") {
            if (value.size() != 1)
                throw UsageError("--decimal-separator needs one character");
            sheet.decimalSeparator = value[0];
        } else if (option == "--seed") {
            // The conversion wraps negative seeds modulo 2^64; for example, -1 becomes 2^64 - 1.
            sheet.seed = static_cast<std::uint64_t>(wholeNumber(option, value));
        } else if (option == "--out") {
            outFile = value;
        } else {
            throw UsageError("unknown option " + std::string(option));
        }
    }
    // --number must be given explicitly even though RouteSheetSpec has a default.
    if (!haveNumber)
        throw UsageError("--number is required");

    // Generation runs before the output file is opened. An invalid spec therefore leaves any
    // existing file untouched.
    std::string xml = rozpisky::sample::generateRouteSheet(sheet);
    if (outFile.empty()) {
        std::cout.write(xml.data(), static_cast<std::streamsize>(xml.size()));
        std::cout.flush();
        if (!std::cout)
            throw std::runtime_error("cannot write to standard output");
        return 0;
    }
    // Binary mode keeps the LF line endings byte for byte, and trunc replaces an existing file.
    std::ofstream out(outFile, std::ios::binary | std::ios::trunc);
    out.write(xml.data(), static_cast<std::streamsize>(xml.size()));
    out.close();
    // The check runs after close(), so it covers a failed open, write or final flush.
    if (!out)
        throw std::runtime_error("cannot write " + outFile + ": " + std::strerror(errno));
    return 0;
}

} // namespace

// Exit codes: 2 when no command is given (usage on stdout) and after a UsageError, 0 for help, and
// 1 for any other exception.
int main(int argc, char** argv) {
    try {
        if (argc < 2 || std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h") {
            std::cout << kUsage;
            return argc < 2 ? 2 : 0;
        }
        if (std::string_view(argv[1]) != "route-sheet")
            throw UsageError("unknown command " + std::string(argv[1]));
        return routeSheet(argc, argv);
    } catch (const HelpAsked&) {
        std::cout << kUsage;
        return 0;
    } catch (const UsageError& e) {
        std::cerr << "rozpisky-sample: " << e.what() << '\n' << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "rozpisky-sample: " << e.what() << '\n';
        return 1;
    }
}

// Route-sheet XML generation: customers, packaging accounts, priced documents with VAT recapitulation and lines.
#include "RouteSheetGenerator.h"

#include "SampleCatalog.h"
#include "SampleRandom.h"
#include "XmlWriter.h"

#include <cmath>
#include <stdexcept>

namespace rozpisky::sample {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Document-type codes written as TypDokladu; the chosen type also becomes the millions digit of
// the document number built in writeDocument.
constexpr int kTypFaktura = 1;
constexpr int kTypDodaciList = 3;

// Positive a / b rounded half up (half away from zero for the non-negative amounts used here).
long long roundDiv(long long a, long long b) {
    // b must be positive; b / 2 truncates, so an odd divisor rounds slightly past half. Example:
    // roundDiv(12345, 100) = (12345 + 50) / 100 = 123, roundDiv(-45, 100) = -((45 + 50) / 100) =
    // 0, and roundDiv(-50, 100) = -1.
    return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}

// Goes through sys_days so that month and year ends roll over, e.g. 1 March shifted by -1 gives
// the last day of February; the input date must be valid, which validateRouteSheet checks for the
// sheet date.
year_month_day shift(year_month_day date, int dayCount) {
    return year_month_day{sys_days{date} + days{dayCount}};
}

// The longest prefix of text of at most maxBytes bytes that does not end inside a UTF-8 character.
std::string fit(const std::string& text, std::size_t maxBytes) {
    // Text that already fits is returned whole, the empty string included.
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = maxBytes;
    // text[end] is the first byte that would be cut off; while it is a UTF-8 continuation byte
    // (10xxxxxx) the cut moves left onto the character's lead byte, so a multi-byte letter
    // straddling the limit is dropped whole. Example: "aé" with maxBytes 2 gives end 1 and "a".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// One returnable packaging type as written in both the address accounts and the VratneObaly list;
// kod is what the XML carries, templateCode the catalogue code that kindOf and findPackaging
// examine.
struct Packaging {
    std::string kod;
    std::string nazev;
    int vatPercent;
    long long priceCents; // VAT included
    int weightGrams;
    int idFirmy; // 0 for every company
    std::string templateCode;
};

// One generated address with everything writeAddresses and writeDocument print; accountTypes and
// accountHeld are parallel, one entry per OBALOVEKONTO row.
struct Customer {
    int id;
    std::string ico, dic, jmeno, jmeno2, ulice, mesto, psc;
    std::string kJmeno, kUlice, kMesto, kPsc;
    std::string telefon, telefon2, dealer, dealerJm, typPlatice, uhrada, pozn1, pozn2;
    year_month_day lastMovement;
    int discountPercent;
    int priceBand;
    int paymentDays;
    std::vector<std::size_t> accountTypes; // indices into the packaging list
    std::vector<long long> accountHeld;    // Zustatek per row, whole units
};

// One document line; beverageLine and packagingLine leave baseCents and vatCents unset, and
// writeDocument fills them as quantity × priceCents and its rounded VAT.
struct Line {
    std::string kod, nazev, mj, kodLahev, kodPreprav;
    long long quantity; // whole units
    int perPackage;
    long long priceCents; // per unit, without VAT
    long long listCents;  // price before the customer's discount
    long long baseCents;
    long long vatCents;
    int vatPercent;
    long long weightGrams;
    bool pallet;
};

// One VAT recapitulation row; writeDocument keeps exactly three of them, for 21, 12 and 0 percent,
// and sums line bases into the row whose percent matches.
struct VatRow {
    int percent;
    long long baseCents = 0;
    long long taxCents = 0;
};

// Every random draw comes from random_, seeded with sheet.seed, in the order the methods below
// run, so moving a draw or reordering calls changes the output produced for a given seed.
class RouteSheetGenerator {
public:
    // xml_ writes into out_; because out_ is declared before xml_, it exists when xml_ is
    // constructed.
    explicit RouteSheetGenerator(const RouteSheetSpec& sheet)
        : sheet_(sheet), random_(sheet.seed), out_(), xml_(out_, sheet.decimalSeparator) {}

    // Meant for a single call: the build steps append to packaging_ and customers_, and out_ is
    // moved out at the end. buildPackaging must precede buildCustomers, whose account rows index
    // packaging_.
    std::string run() {
        buildPackaging();
        buildCustomers();
        // Only a capacity hint derived from the counts in the spec; an underestimate costs
        // reallocations, not correctness.
        out_.reserve(estimatedSize());
        xml_.declaration();
        xml_.open("Transfer");
        writeAddresses();
        writeRouteSheet();
        writePackagingTypes();
        xml_.close();
        return std::move(out_);
    }

private:
    std::size_t estimatedSize() const {
        return 4096 + static_cast<std::size_t>(sheet_.customers) * (1500 + 420 * sheet_.accountRowsPerCustomer) +
               static_cast<std::size_t>(sheet_.documents) * (2500 + 640 * sheet_.linesPerDocument);
    }

    // rfind with position 0 is a prefix test; any other code, the empty one included, counts as a
    // pallet, which packagingLine uses to count pallets.
    static int kindOf(const std::string& templateCode) {
        if (templateCode.rfind("PR", 0) == 0)
            return 0; // crate
        if (templateCode.rfind("LA", 0) == 0)
            return 1; // bottle
        if (templateCode.rfind("SU", 0) == 0)
            return 2; // keg
        return 3;     // pallet
    }

    // Whole units of a packaging type that a customer holds or that a line delivers.
    long long packagingQuantity(const std::string& templateCode, bool held) {
        // Held amounts may be 0, delivered ones start at 1; bottles go in steps of 20, so a draw
        // of 3 on a delivery line means 60 bottles.
        switch (kindOf(templateCode)) {
        case 0:
            return random_.between(held ? 0 : 1, held ? 40 : 10);
        case 1:
            return 20 * random_.between(held ? 0 : 1, held ? 40 : 10);
        case 2:
            return random_.between(held ? 0 : 1, held ? 12 : 4);
        default:
            return random_.between(held ? 0 : 1, held ? 4 : 2);
        }
    }

    // The markup repeats every three companies: company 1 pays the list price, 2 pays 104 %, 3
    // pays 108 %, 4 again 100 %. Integer division truncates, e.g. 1999 cents for company 2 gives
    // 1999 × 104 / 100 = 2078. Company IDs start at 1, so the modulo is never negative.
    long long companyPrice(long long cents, int company) const { return cents * (100 + 4 * ((company - 1) % 3)) / 100; }

    // Company-specific types come first, one copy per company in companyIds order with the code
    // prefixed "ID-", then the common types once with idFirmy 0; these indices are what
    // accountTypes, packagingOf and the VratneObaly Poradi numbering use.
    void buildPackaging() {
        for (int company : sheet_.companyIds)
            for (const auto& t : SampleCatalog::packaging())
                if (!t.common)
                    packaging_.push_back({std::to_string(company) + "-" + t.code, t.name, t.vatPercent, t.priceCents,
                                          t.weightGrams, company, t.code});
        for (const auto& t : SampleCatalog::packaging())
            if (t.common)
                packaging_.push_back({t.code, t.name, t.vatPercent, t.priceCents, t.weightGrams, 0, t.code});
    }

    // Draws three numbers in turn, giving a number shaped like "+420 605 123 456".
    std::string phone() {
        return "+420 " + std::to_string(random_.between(601, 778)) + " " + std::to_string(random_.between(100, 999)) +
               " " + std::to_string(random_.between(100, 999));
    }

    // The surname's female or male form follows the same coin flip that chose the first-name list.
    std::string personName() {
        bool female = random_.percent(50);
        const Surname& surname = random_.pick(SampleCatalog::surnames());
        return random_.pick(female ? SampleCatalog::femaleFirstNames() : SampleCatalog::maleFirstNames()) + " " +
               (female ? surname.female : surname.male);
    }

    std::string street() {
        return random_.pick(SampleCatalog::streets()) + " " + std::to_string(random_.between(1, 2400)) + "/" +
               std::to_string(random_.between(1, 40));
    }

    // A registration number with a valid modulo-11 check digit.
    std::string ico() {
        // The body always has seven digits, so digits[0..6] exist. Weights run 8 down to 2; with r
        // = sum mod 11 the check digit is 1 for r = 0, 0 for r = 1, else 11 - r. Example: 2581924
        // gives 16+35+48+5+36+6+8 = 154, r = 0, so "25819241".
        long long body = random_.between(1000000, 8999999);
        std::string digits = std::to_string(body);
        int sum = 0;
        for (int i = 0; i < 7; ++i)
            sum += (digits[i] - '0') * (8 - i);
        int r = sum % 11;
        int check = r == 0 ? 1 : r == 1 ? 0 : 11 - r;
        return digits + static_cast<char>('0' + check);
    }

    // IDs run 1001, 1002, … in creation order, and writeDocuments treats the order of customers_
    // as the route order.
    void buildCustomers() {
        for (int i = 0; i < sheet_.customers; ++i) {
            Customer c;
            c.id = 1001 + i;
            // Given names are reused cyclically, so 3 names and 5 customers give names 0, 1, 2, 0,
            // 1; without given names a venue is drawn from the catalogue.
            std::string venue =
                sheet_.customerNames.empty()
                    ? random_.pick(SampleCatalog::venueKinds()) + " " + random_.pick(SampleCatalog::venueNames())
                    : sheet_.customerNames[static_cast<std::size_t>(i) % sheet_.customerNames.size()];
            // A company is always a VAT payer; a private person is one with a 50 % draw. Companies
            // get the venue plus " s.r.o." as Jmeno, persons their own name with the venue in
            // Jmeno2.
            bool company = random_.percent(60);
            bool vatPayer = company || random_.percent(50);
            c.ico = ico();
            c.dic = vatPayer ? "CZ" + c.ico : "";
            c.typPlatice = vatPayer ? "plátce DPH" : "neplátce DPH";
            c.jmeno = fit(company ? venue + " s.r.o." : personName(), 60);
            c.jmeno2 = company ? "" : fit(venue, 60);
            const Town& town = random_.pick(SampleCatalog::towns());
            c.ulice = street();
            c.mesto = town.name;
            c.psc = town.psc;
            c.kJmeno = fit(venue, 80);
            // In 30 % of cases the delivery place lies at another drawn town and street; otherwise
            // it repeats the seat's street and town.
            bool elsewhere = random_.percent(30);
            const Town& deliveryTown = elsewhere ? random_.pick(SampleCatalog::towns()) : town;
            c.kUlice = elsewhere ? street() : c.ulice;
            c.kMesto = deliveryTown.name;
            c.kPsc = deliveryTown.psc;
            c.telefon = phone();
            c.telefon2 = random_.percent(40) ? phone() : "";
            c.dealer = "OZ" + std::to_string(10 + static_cast<int>(random_.index(8)));
            c.dealerJm = personName();
            c.uhrada = random_.percent(55) ? "hotově" : "převodem";
            // Cash customers get no payment period, transfer customers 14 days, which
            // writeDocument prints as Splatnost.
            c.paymentDays = c.uhrada == "hotově" ? 0 : 14;
            c.pozn1 = random_.pick(SampleCatalog::addressNotes());
            c.pozn2 = random_.percent(20) ? random_.pick(SampleCatalog::addressNotes()) : "";
            c.lastMovement = shift(sheet_.date, -static_cast<int>(random_.between(1, 60)));
            // Discounts are drawn from the listed percentages, in which 0 appears three times.
            c.discountPercent = static_cast<int>(random_.pick(std::vector<long long>{0, 0, 0, 2, 3, 5}));
            c.priceBand = static_cast<int>(random_.between(1, 3));
            std::size_t rows = static_cast<std::size_t>(sheet_.accountRowsPerCustomer);
            // chooseExactly marks min(rows, types) of the packaging types; the loop adds marked
            // types in catalogue order, and when more rows are asked than types exist all are
            // marked and the list repeats from the start: 5 types and 7 rows give 0, 1, 2, 3, 4,
            // 0, 1.
            auto chosen = random_.chooseExactly(packaging_.size(), std::min(rows, packaging_.size()));
            while (c.accountTypes.size() < rows)
                for (std::size_t t = 0; t < packaging_.size() && c.accountTypes.size() < rows; ++t)
                    if (chosen[t] || c.accountTypes.size() >= packaging_.size())
                        c.accountTypes.push_back(t);
            for (std::size_t t : c.accountTypes)
                c.accountHeld.push_back(packagingQuantity(packaging_[t].templateCode, true));
            customers_.push_back(std::move(c));
        }
    }

    // Each Adresa carries the customer's packaging account rows inside it, one Obal per
    // accountTypes entry.
    void writeAddresses() {
        xml_.open("Adresy");
        for (const Customer& c : customers_) {
            xml_.open("Adresa");
            xml_.integer("ID", c.id); // before OBALOVEKONTO: the account rows take the ID read so far
            xml_.integer("Prijem", 0);
            xml_.text("ICO", c.ico);
            xml_.text("DIC", c.dic);
            xml_.text("Jmeno", c.jmeno);
            xml_.text("Jmeno2", c.jmeno2);
            xml_.text("Ulice", c.ulice);
            xml_.text("Mesto", c.mesto);
            xml_.text("PSC", c.psc);
            xml_.text("Dealer", c.dealer);
            xml_.text("DealerJm", c.dealerJm);
            xml_.text("Telefon", c.telefon);
            xml_.text("Telefon2", c.telefon2);
            xml_.text("KJmeno", c.kJmeno);
            xml_.text("KUlice", c.kUlice);
            xml_.text("KMesto", c.kMesto);
            xml_.text("KPSC", c.kPsc);
            xml_.text("TypPlatice", c.typPlatice);
            xml_.text("Uhrada", c.uhrada);
            xml_.text("Pozn1", c.pozn1);
            xml_.text("Pozn2", c.pozn2);
            xml_.date("DatPoslPoh", c.lastMovement);
            xml_.open("OBALOVEKONTO"); // no attribute: an attribute would make it a (non-existent) address field
            for (std::size_t r = 0; r < c.accountTypes.size(); ++r) {
                const Packaging& p = packaging_[c.accountTypes[r]];
                const VatRate& vat = SampleCatalog::vatRate(p.vatPercent);
                xml_.open("Obal");
                xml_.text("Kod", p.kod);
                xml_.text("Nazev", p.nazev);
                // decimal takes the value in units of its last place, so 21 % is passed as 2100
                // with two places and appears as 21.00 with the sheet's separator.
                xml_.decimal("ProcDPH", p.vatPercent * 100LL, 2);
                xml_.integer("IDDPH", vat.id);
                xml_.text("PopisDPH", vat.popis);
                // The account row carries the price without VAT, derived from the VAT-inclusive
                // one: 300 cents at 21 % gives roundDiv(30000, 121) = 248, while CenaKAR keeps the
                // 300.
                xml_.decimal("Cena", roundDiv(p.priceCents * 100, 100 + p.vatPercent), 2);
                xml_.decimal("CenaKAR", p.priceCents, 2);
                xml_.decimal("Zustatek", c.accountHeld[r] * 100, 2);
                xml_.text("MJ", "ks");
                xml_.close();
            }
            // Closes OBALOVEKONTO, then the Adresa element.
            xml_.close();
            xml_.close();
        }
        xml_.close();
    }

    void writeRouteSheet() {
        xml_.open("Rozpisky");
        xml_.open("Rozpiska");
        xml_.open("HlavickaRozpisky");
        xml_.integer("Cislo", sheet_.number);
        xml_.date("Datum", sheet_.date);
        xml_.text("Ridic", sheet_.driverName);
        // Only the last two digits of the sheet number name the route, e.g. 1234 gives trasa 34;
        // RozvTrasa on each document uses the same value.
        xml_.text("Poznamka1",
                  "Rozvoz nápojů, trasa " + std::to_string(sheet_.number % 100) + ". Vratné obaly vybírat.");
        xml_.text("Vystavil", "Dispečink – " + random_.pick(SampleCatalog::surnames()).male);
        xml_.text("PHMtyp", "Nafta");
        xml_.logical("Odeslano", false);
        xml_.close();
        xml_.open("DokladyRozpisky");
        writeDocuments();
        // These three closes end DokladyRozpisky, Rozpiska and Rozpisky in that order.
        xml_.close();
        xml_.close();
        xml_.close();
    }

    // The packaging types a document of the company may carry: the company's own and the common ones.
    std::vector<std::size_t> packagingOf(int company) const {
        std::vector<std::size_t> result;
        for (std::size_t i = 0; i < packaging_.size(); ++i)
            if (packaging_[i].idFirmy == company || packaging_[i].idFirmy == 0)
                result.push_back(i);
        return result;
    }

    // Only a company's own copy matches; common types (idFirmy 0) never do, since company IDs
    // start at 1.
    const Packaging* findPackaging(int company, const std::string& templateCode) const {
        for (const auto& p : packaging_)
            if (p.idFirmy == company && p.templateCode == templateCode)
                return &p;
        return nullptr;
    }

    Line beverageLine(int company, int discountPercent) {
        const Beverage& b = random_.pick(SampleCatalog::beverages());
        Line l;
        l.kod = std::to_string(company) + "-" + b.code;
        l.nazev = b.name;
        l.mj = b.unit;
        l.perPackage = b.perPackage;
        // Beverage quantities are whole packages: perPackage times 1 to 10 packages, or 1 to 4
        // when the unit is litres.
        l.quantity = b.perPackage * random_.between(1, b.unit == "l" ? 4 : 10);
        l.listCents = companyPrice(b.priceCents, company);
        // The customer's discount is taken off the company price and rounded: 2078 cents at 3 %
        // gives roundDiv(2078 × 97, 100) = 2016; the 62-cent difference per unit later adds to
        // Sleva.
        l.priceCents = roundDiv(l.listCents * (100 - discountPercent), 100);
        l.vatPercent = b.vatPercent;
        // Empty catalogue codes skip the lookup; a company without its own copy of the type also
        // leaves the code empty.
        const Packaging* bottle = b.bottle.empty() ? nullptr : findPackaging(company, b.bottle);
        const Packaging* crate = b.crate.empty() ? nullptr : findPackaging(company, b.crate);
        l.kodLahev = bottle ? bottle->kod : "";
        l.kodPreprav = crate ? crate->kod : "";
        l.weightGrams = static_cast<long long>(b.weightGrams) * l.quantity;
        l.pallet = false;
        return l;
    }

    // Deposit lines take a packaging type of the document's company or a common one, priced
    // without VAT and without the customer's discount.
    Line packagingLine(int company) {
        auto candidates = packagingOf(company);
        const Packaging& p = packaging_[random_.pick(candidates)];
        Line l;
        l.kod = p.kod;
        l.nazev = p.nazev + " – záloha";
        l.mj = "ks";
        l.perPackage = 1;
        l.quantity = packagingQuantity(p.templateCode, false);
        l.priceCents = roundDiv(p.priceCents * 100, 100 + p.vatPercent);
        // listCents equals priceCents, so deposit lines add nothing to the document's Sleva.
        l.listCents = l.priceCents;
        l.vatPercent = p.vatPercent;
        l.weightGrams = static_cast<long long>(p.weightGrams) * l.quantity;
        // Only pallet-kind deposit lines count into PocetPalet.
        l.pallet = kindOf(p.templateCode) == 3;
        return l;
    }

    void writeDocuments() {
        const auto count = static_cast<std::size_t>(sheet_.documents);
        // Shares are rounded to whole documents, e.g. 7 documents at 0.3 give llround(2.1) = 2
        // credit notes.
        auto credits = static_cast<std::size_t>(std::llround(sheet_.documents * sheet_.creditNoteShare));
        auto noAddress = static_cast<std::size_t>(std::llround(sheet_.documents * sheet_.noAddressShare));
        // Addressless documents are picked only among the non-credit ones, so the cap keeps the
        // count reachable; with no customers every non-credit document is addressless.
        noAddress = std::min(noAddress, count - credits);
        if (sheet_.customers == 0)
            noAddress = count - credits;
        // Credit notes are marked first and the addressless documents only among the remaining
        // indices, so withoutAddress is never set for a credit note.
        auto isCredit = random_.chooseExactly(count, credits);
        std::vector<std::size_t> others;
        for (std::size_t i = 0; i < count; ++i)
            if (!isCredit[i])
                others.push_back(i);
        auto pick = random_.chooseExactly(others.size(), noAddress);
        std::vector<bool> withoutAddress(count, false);
        for (std::size_t k = 0; k < others.size(); ++k)
            withoutAddress[others[k]] = pick[k];

        // Documents follow the route: consecutive documents belong to the same or the next customer. With no
        // customers at all every document, credit notes included, goes to a cash buyer without address.
        for (std::size_t i = 0; i < count; ++i) {
            // Spreads documents evenly along the customers in order: 10 documents over 4 customers
            // give stops 0, 0, 0, 1, 1, 2, 2, 2, 3, 3. Inside the loop count is at least 1, so the
            // divisor is never zero; with no customers every stop is 0 and prints as PoradiNaTr 1.
            std::size_t stop = i * std::max<std::size_t>(customers_.size(), 1) / count;
            const Customer* customer = withoutAddress[i] || customers_.empty() ? nullptr : &customers_[stop];
            writeDocument(static_cast<int>(i), static_cast<int>(stop) + 1, customer, isCredit[i]);
        }
    }

    // `index` numbers the document from 0, `stop` is its customer's place on the route from 1.
    void writeDocument(int index, int stop, const Customer* customer, bool credit) {
        // Each document draws its own company, so one customer's documents may belong to different
        // companies.
        int company = sheet_.companyIds[random_.index(sheet_.companyIds.size())];
        // Credit notes are always invoices and skip the percent draw; other documents are invoices
        // 70 % of the time, delivery notes otherwise.
        int typ = credit || random_.percent(70) ? kTypFaktura : kTypDodaciList;
        int year2 = static_cast<int>(sheet_.date.year()) % 100;
        // Layout: two-digit year, then the type digit, then index + 1 in the low six digits; year
        // 2024, a delivery note with index 4 gives 24 × 10000000 + 3 × 1000000 + 5 = 243000005.
        long long cislo = year2 * 10000000LL + typ * 1000000LL + index + 1;
        // Issued on the sheet date or the day before; ordered one to five days before issue.
        year_month_day issued = shift(sheet_.date, random_.percent(80) ? 0 : -1);
        year_month_day ordered = shift(issued, -static_cast<int>(random_.between(1, 5)));
        int discount = customer ? customer->discountPercent : 0;

        std::vector<Line> lines;
        for (int j = 0; j < sheet_.linesPerDocument; ++j)
            lines.push_back(random_.percent(20) ? packagingLine(company) : beverageLine(company, discount));
        std::vector<VatRow> vat = {{21}, {12}, {0}};
        long long discountCents = 0, weightGrams = 0, pallets = 0;
        for (Line& l : lines) {
            l.baseCents = l.quantity * l.priceCents;
            // Each line's VAT is rounded on its own, while the rows' tax below is rounded once per
            // row, so the lines' DPH need not add up to a row's Dan.
            l.vatCents = roundDiv(l.baseCents * l.vatPercent, 100);
            discountCents += l.quantity * (l.listCents - l.priceCents);
            weightGrams += l.weightGrams;
            pallets += l.pallet ? l.quantity : 0;
            for (VatRow& row : vat)
                if (row.percent == l.vatPercent)
                    row.baseCents += l.baseCents;
        }
        // used marks the rows that at least one line falls in; only those rows are written to
        // TABDPH.
        bool used[3] = {false, false, false};
        for (const Line& l : lines)
            for (int r = 0; r < 3; ++r)
                used[r] = used[r] || vat[r].percent == l.vatPercent;
        long long total = 0;
        for (VatRow& row : vat) {
            row.taxCents = roundDiv(row.baseCents * row.percent, 100);
            total += row.baseCents + row.taxCents;
        }
        // Rounds to whole crowns: a total of 12345 cents becomes 12300 with rounding -45; 12350
        // becomes 12400 with +50.
        long long rounded = roundDiv(total, 100) * 100;
        long long rounding = rounded - total;
        // The head office books the rounding into the zero-rate row, which therefore exists whenever there is one.
        used[2] = used[2] || rounding != 0;
        // With the rounding in the zero-rate base, the rows' bases plus taxes sum to exactly
        // Celkem; that row's tax was computed before and is 0 at 0 % anyway.
        vat[2].baseCents += rounding;

        // A document without customer counts as a cash sale.
        bool cash = customer ? customer->uhrada == "hotově" : true;
        long long paid = 0;
        // Each percent draw happens only when the conditions to its left hold, so credit notes
        // consume no draw here and keep Zaplaceno 0.
        if (!credit && !cash && random_.percent(60))
            paid = rounded; // paid by transfer before the route
        else if (!credit && random_.percent(8))
            paid = roundDiv(rounded / 2, 100) * 100; // a deposit taken at the warehouse

        xml_.open("Doklad");
        // The key fields, DatOdeslan, JeDobropis and ZaokrOld come before TABDPH: the VAT rows take them as read so
        // far.
        xml_.integer("CisloDokl", cislo);
        xml_.integer("Prijem", 0);
        // The warehouse number follows the company: company 2 gives 21.
        xml_.integer("Sklad", company * 10 + 1);
        xml_.integer("TypDokladu", typ);
        xml_.integer("IDFirmy", company);
        xml_.integer("IDAdresy", customer ? customer->id : -1);
        xml_.date("DatOdeslan", issued);
        xml_.date("DatumZdani", issued);
        xml_.date("DatumObj", ordered);
        xml_.date("DatPrijato", ordered);
        xml_.date("DatZadano", ordered);
        xml_.integer("UcetMesic", static_cast<unsigned>(issued.month()));
        xml_.logical("JeDobropis", credit);
        xml_.decimal("ZaokrOld", rounding, 2);
        xml_.decimal("Celkem", rounded, 2);
        xml_.decimal("Zaplaceno", paid, 2);
        // DatZaplace is written only when something was paid, dated the day before issue.
        if (paid != 0)
            xml_.date("DatZaplace", shift(issued, -1));
        xml_.integer("Splatnost", customer ? customer->paymentDays : 0);
        xml_.text("Mena", "CZK");
        // An exchange rate of 1 in six-place form.
        xml_.decimal("Kurs", 1000000, 6);
        xml_.text("Uhrada", cash ? "hotově" : "převodem");
        xml_.text("VarSymb", std::to_string(cislo));
        // Only delivery notes repeat their number as CisloDL.
        xml_.text("CisloDL", typ == kTypDodaciList ? std::to_string(cislo) : "");
        xml_.text("CisloObj", "OBJ" + std::to_string(random_.between(100000, 999999)));
        xml_.text("RozvTrasa", "Trasa " + std::to_string(sheet_.number % 100));
        xml_.text("TypJizdy", "Rozvoz");
        xml_.integer("PoradiNaTr", stop);
        // Weight is summed in grams and written in kilograms with two places: 12345 g becomes
        // roundDiv(12345, 10) = 1235, i.e. 12.35.
        xml_.decimal("Vaha", roundDiv(weightGrams, 10), 2);
        // The whole pallet count is written with three decimal places.
        xml_.decimal("PocetPalet", pallets * 1000, 3);
        if (customer) {
            xml_.text("ICO", customer->ico);
            xml_.text("DIC", customer->dic);
            xml_.text("Jmeno", customer->jmeno);
            xml_.text("Jmeno2", customer->jmeno2);
            xml_.text("Ulice", customer->ulice);
            xml_.text("Mesto", customer->mesto);
            xml_.text("PSC", customer->psc);
            // Joins delivery name, street and town and cuts the result to 80 bytes without
            // splitting a character.
            xml_.text("OdberMisto", fit(customer->kJmeno + ", " + customer->kUlice + ", " + customer->kMesto, 80));
            xml_.integer("CenPasmo", customer->priceBand);
        } else {
            xml_.text("Jmeno", "Prodej z vozu");
            xml_.text("OdberMisto", "Hotovostní prodej na trase");
            xml_.integer("CenPasmo", 1);
        }
        const auto& companies = SampleCatalog::companyNames();
        // Company IDs map onto the catalogue's names cyclically from the first: company 1 takes
        // the first name, and with 3 names company 4 takes it again.
        xml_.text("Podnik", companies[static_cast<std::size_t>(company - 1) % companies.size()]);
        xml_.integer("Stredisko", 100 + company);
        xml_.text("Vystavil", personName());
        // Expedoval is limited to 20 bytes; Vystavil is written uncut.
        xml_.text("Expedoval", fit(personName(), 20));
        xml_.text("StavExped", "Vyskladněno");
        xml_.decimal("Sleva", discountCents, 2);
        xml_.decimal("Bonus", 0, 2);
        xml_.integer("Priznaky", 0);
        xml_.text("Poznamka", credit ? "Dobropis – vrácené zboží a reklamace" : "");
        xml_.text("Poznamka2", credit ? "Opravný daňový doklad" : random_.percent(10) ? "Děkujeme za nákup." : "");

        xml_.open("TABDPH", "t", "T");
        int poradi = 1;
        // Rows are written in the fixed order 21, 12, 0 and numbered among the written ones only:
        // with just 21 % and 0 % present, Poradi is 1 and 2.
        for (int r = 0; r < 3; ++r) {
            if (!used[r])
                continue;
            const VatRate& rate = SampleCatalog::vatRate(vat[r].percent);
            xml_.open("Radek", "Poradi", std::to_string(poradi++)); // the first attribute is the row's Poradi
            xml_.text("Popis", rate.rowLabel);
            xml_.decimal("Procento", rate.percent * 100LL, 2);
            xml_.decimal("Zaklad", vat[r].baseCents, 2);
            xml_.decimal("Dan", vat[r].taxCents, 2);
            xml_.close();
        }
        xml_.close();

        xml_.open("SEZNAMOPERACI", "t", "T");
        // One Operace per line in generation order; SazbaDPH and PasmoDPH both carry the rate's
        // id.
        for (const Line& l : lines) {
            const VatRate& rate = SampleCatalog::vatRate(l.vatPercent);
            xml_.open("Operace");
            xml_.text("Kod", l.kod);
            xml_.text("Nazev", l.nazev);
            xml_.decimal("PocetMJ", l.quantity * 100, 2);
            xml_.text("MJ", l.mj);
            xml_.decimal("VBaleni", l.perPackage * 100LL, 2);
            xml_.decimal("CenaMJ", l.priceCents, 2);
            xml_.decimal("DPH", l.vatCents, 2);
            xml_.integer("SazbaDPH", rate.id);
            xml_.decimal("ProcentoDPH", l.vatPercent * 100LL, 2); // stored into ProcDPH
            xml_.integer("PasmoDPH", rate.id);
            xml_.text("KodLahev", l.kodLahev);
            xml_.text("KodPrepravka", l.kodPreprav); // stored into KodPreprav
            xml_.close();
        }
        xml_.close();
        xml_.close();
    }

    // Lists every packaging type in packaging_ order, company copies first; unlike the account
    // rows, Cena here is the VAT-inclusive price.
    void writePackagingTypes() {
        xml_.open("VratneObaly");
        int poradi = 1;
        for (const Packaging& p : packaging_) {
            const VatRate& vat = SampleCatalog::vatRate(p.vatPercent);
            xml_.open("Obal");
            xml_.text("Kod", p.kod);
            xml_.integer("Poradi", poradi++);
            xml_.text("Nazev", p.nazev);
            xml_.decimal("ProcDPH", p.vatPercent * 100LL, 2);
            xml_.integer("IDDPH", vat.id);
            xml_.text("PopisDPH", vat.popis);
            xml_.decimal("Cena", p.priceCents, 2);
            xml_.logical("UrcenaCena", false);
            xml_.text("MJ", "ks");
            // 0 marks a type common to all companies.
            xml_.integer("IDFirmy", p.idFirmy);
            xml_.close();
        }
        xml_.close();
    }

    // Held by reference: the spec must outlive the generator, as it does for the temporary in
    // generateRouteSheet.
    const RouteSheetSpec& sheet_;
    SampleRandom random_;
    std::string out_;
    XmlWriter xml_;
    std::vector<Packaging> packaging_;
    std::vector<Customer> customers_;
};

// Both bounds are inclusive; the message quotes them and the rejected value.
void requireRange(const char* what, long long value, long long low, long long high) {
    if (value < low || value > high)
        throw std::invalid_argument(std::string(what) + " must be from " + std::to_string(low) + " to " +
                                    std::to_string(high) + ", not " + std::to_string(value));
}

void requireShare(const char* what, double value) {
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (!(value >= 0.0 && value <= 1.0))
        throw std::invalid_argument(std::string(what) + " must be a share from 0 to 1");
}

} // namespace

// Throws std::invalid_argument at the first rule a spec breaks; generateRouteSheet calls it before
// any random draw or output.
void validateRouteSheet(const RouteSheetSpec& sheet) {
    requireRange("route-sheet number", sheet.number, 1, 999999999);
    if (!sheet.date.ok())
        throw std::invalid_argument("route-sheet date is not a valid date");
    // Two-digit years: 2000 would print as "00", which older devices take for an empty date.
    requireRange("route-sheet year", static_cast<int>(sheet.date.year()), 2001, 2099);
    // The limit counts bytes, so a name with multi-byte letters reaches it with fewer than 30
    // characters.
    if (sheet.driverName.size() > 30)
        throw std::invalid_argument("driver name is longer than 30 bytes");
    XmlWriter::escape(sheet.driverName);
    if (sheet.companyIds.empty())
        throw std::invalid_argument("at least one company is needed");
    // Each ID is compared with all earlier ones; a repeated company would make buildPackaging emit
    // the same prefixed packaging codes twice.
    for (std::size_t i = 0; i < sheet.companyIds.size(); ++i) {
        requireRange("company ID", sheet.companyIds[i], 1, 9999);
        for (std::size_t j = 0; j < i; ++j)
            if (sheet.companyIds[j] == sheet.companyIds[i])
                throw std::invalid_argument("company ID " + std::to_string(sheet.companyIds[i]) + " is repeated");
    }
    // The limit of 100000 documents keeps index + 1 within the six low digits of the document
    // number, below the type digit.
    requireRange("documents", sheet.documents, 0, 100000);
    requireRange("lines per document", sheet.linesPerDocument, 0, 500);
    requireRange("customers", sheet.customers, 0, 100000);
    requireRange("account rows per customer", sheet.accountRowsPerCustomer, 0, 100);
    requireShare("credit-note share", sheet.creditNoteShare);
    requireShare("share of documents without address", sheet.noAddressShare);
    // The separator accepted here is the one XmlWriter puts into every decimal.
    if (sheet.decimalSeparator != '.' && sheet.decimalSeparator != ',')
        throw std::invalid_argument("decimal separator must be '.' or ','");
    for (const auto& name : sheet.customerNames)
        XmlWriter::escape(name);
}

// Validation comes first, so an invalid spec throws before a generator is built; the generator
// lives only for this call.
std::string generateRouteSheet(const RouteSheetSpec& sheet) {
    validateRouteSheet(sheet);
    return RouteSheetGenerator(sheet).run();
}

} // namespace rozpisky::sample

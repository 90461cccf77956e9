// The generated route sheet: well-formed XML the import can read field by field, exact counts, sound amounts.
#include "RouteSheetGenerator.h"

#include "store/TableSchemas.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>

using rozpisky::TableId;
using rozpisky::dbf::FieldDef;
using rozpisky::dbf::FieldType;
using rozpisky::sample::generateRouteSheet;
using rozpisky::sample::RouteSheetSpec;

namespace {

std::string upper(std::string s) {
    // Each byte goes through unsigned char before toupper, so bytes of multibyte UTF-8 characters
    // are passed in as non-negative values and only ASCII letters change.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Matches names case-insensitively by a linear scan of the table's schema; nullptr means the table
// has no such field, and the pointer refers into the schema's own field list.
const FieldDef* findField(TableId table, const std::string& name) {
    for (const auto& f : rozpisky::tableSchema(table).fields)
        if (upper(f.name) == upper(name))
            return &f;
    return nullptr;
}

bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte sets the sequence length: below 0x80 one byte, 110xxxxx two, 1110xxxx
        // three, 11110xxx four; a lone continuation byte or 0xF8 and above gives 0 and fails. For
        // example "č" is C4 8D: C4 >> 5 is 6, so two bytes, and 8D & C0 is 80.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

bool digits(const std::string& s) {
    // An empty text counts as no number, so an empty integer or fraction part fails.
    return !s.empty() && std::all_of(s.begin(), s.end(), ::isdigit);
}

// Whether the text reads as a value of the field the way the device converts it, and fits the field.
::testing::AssertionResult fitsField(const FieldDef& f, const std::string& text, char separator) {
    // Width limits count bytes, not characters, so a Czech letter takes two bytes of a Character
    // field.
    auto fail = [&] { return ::testing::AssertionFailure() << f.name << " cannot hold \"" << text << '"'; };
    switch (f.type) {
    case FieldType::Character:
        return text.size() <= static_cast<std::size_t>(f.width) && validUtf8(text) ? ::testing::AssertionSuccess()
                                                                                   : fail();
    case FieldType::Logical:
        return text == "TRUE" || text == "FALSE" ? ::testing::AssertionSuccess() : fail();
    case FieldType::Date: {
        // A date is dd/mm/yy in eight characters, and any "00" anywhere rejects it, so a day or
        // month of 00 never passes; "28/11/25" gives d 28 and m 11.
        if (text.size() != 8 || text[2] != '/' || text[5] != '/' || text.find("00") != std::string::npos)
            return fail();
        int d = std::stoi(text.substr(0, 2)), m = std::stoi(text.substr(3, 2));
        return d >= 1 && d <= 31 && m >= 1 && m <= 12 ? ::testing::AssertionSuccess() : fail();
    }
    case FieldType::Numeric: {
        // The width limit counts the sign and the separator too.
        if (text.size() > static_cast<std::size_t>(f.width))
            return fail();
        // On an empty text, text[0] is the string's terminating NUL, so body stays empty and
        // digits fails it.
        std::string body = text[0] == '-' ? text.substr(1) : text;
        if (f.decimals == 0)
            return digits(body) ? ::testing::AssertionSuccess() : fail();
        // The separator is optional; with width 10, two decimals and ',' the text "-1234,50"
        // splits into "1234" and "50" and passes, while "12.5" has no ',' and fails as a non-digit
        // body.
        auto sep = body.find(separator);
        if (sep == std::string::npos)
            return digits(body) ? ::testing::AssertionSuccess() : fail();
        std::string frac = body.substr(sep + 1);
        return digits(body.substr(0, sep)) && digits(frac) && frac.size() <= static_cast<std::size_t>(f.decimals)
                   ? ::testing::AssertionSuccess()
                   : fail();
    }
    default:
        // Any other field type fails, so a record may only touch Character, Logical, Date and
        // Numeric fields.
        return fail();
    }
}

// Every child of a record that the import stores: it must carry an attribute and name a field of the table.
void expectFieldElements(const pugi::xml_node& record, TableId table, char separator,
                         const std::map<std::string, std::string>& aliases = {}) {
    for (const auto& child : record.children()) {
        std::string name = upper(child.name());
        // Nested lists, namely the address's account and the document's VAT table and line list,
        // are no fields; their rows are checked by the callers against their own tables.
        if (name == "OBALOVEKONTO" && table == TableId::DBAdresy)
            continue;
        if ((name == "TABDPH" || name == "SEZNAMOPERACI") && table == TableId::DBDoklad)
            continue;
        SCOPED_TRACE(rozpisky::tableSchema(table).name + "." + child.name());
        EXPECT_EQ(child.type(), pugi::node_element);
        EXPECT_TRUE(child.first_attribute()) << "field element without attribute";
        auto alias = aliases.find(name);
        // Alias keys are looked up with the upper-cased element name, so they must be given in
        // upper case.
        const FieldDef* f = findField(table, alias == aliases.end() ? name : alias->second);
        // A failing ASSERT returns from this helper only, leaving the record's later children
        // unchecked while the test goes on.
        ASSERT_NE(f, nullptr) << "no such field";
        // The element must have a child node holding the text.
        EXPECT_TRUE(child.first_child()) << "empty element would leave the field untouched";
        EXPECT_TRUE(fitsField(*f, child.child_value(), separator));
    }
}

// Position of the first child with the name (any case), or the number of children when there is none.
int position(const pugi::xml_node& record, const std::string& name) {
    int i = 0;
    for (const auto& child : record.children()) {
        if (upper(child.name()) == upper(name))
            return i;
        ++i;
    }
    // Returning the child count for a missing name makes EXPECT_LT(position(a), position(b)) fail
    // when a is missing or both are missing, and pass when b alone is missing.
    return i;
}

long long cents(const std::string& text, char separator) {
    std::string s = text;
    // The separator becomes '.' before stod, and llround picks the nearest cent: "12,35" becomes
    // 12.35 and then 1235.
    std::replace(s.begin(), s.end(), separator, '.');
    return std::llround(std::stod(s) * 100);
}

pugi::xml_document parse(const std::string& xml) {
    pugi::xml_document doc;
    auto result = doc.load_buffer(xml.data(), xml.size());
    // A parse failure is recorded but not fatal; the returned document may be empty, and lookups
    // in it then give empty nodes.
    EXPECT_TRUE(result) << result.description() << " at offset " << result.offset;
    return doc;
}

// At 40 documents the shares give whole counts: 0.25 makes 10 credit notes and 0.1 makes 4
// documents without an address, the numbers the first counts case expects.
RouteSheetSpec mediumSheet() {
    RouteSheetSpec sheet;
    sheet.number = 4711;
    sheet.documents = 40;
    sheet.linesPerDocument = 7;
    sheet.customers = 9;
    sheet.accountRowsPerCustomer = 12;
    sheet.creditNoteShare = 0.25;
    sheet.noAddressShare = 0.1;
    sheet.seed = 42;
    return sheet;
}

} // namespace

// The import reads the route sheet by element names and kinds: every stored element must be a field element
// of its table, in the order the import needs, with a value the device converts without loss.
TEST(RouteSheetGenerator, EveryRecordIsMadeOfFieldElementsOfItsTable) {
    // Both accepted decimal separators run through the same checks, since fitsField splits numbers
    // at the separator chosen for the sheet.
    for (char separator : {'.', ','}) {
        SCOPED_TRACE(std::string("decimal separator ") + separator);
        RouteSheetSpec sheet = mediumSheet();
        sheet.decimalSeparator = separator;
        auto doc = parse(generateRouteSheet(sheet));
        auto root = doc.document_element();

        auto adresy = root.child("Adresy");
        ASSERT_TRUE(adresy);
        for (const auto& address : adresy.children()) {
            expectFieldElements(address, TableId::DBAdresy, separator);
            auto konto = address.child("OBALOVEKONTO");
            ASSERT_TRUE(konto);
            EXPECT_FALSE(konto.first_attribute()) << "an attribute would make the account an address field";
            // The address's ID element must come before its account.
            EXPECT_LT(position(address, "ID"), position(address, "OBALOVEKONTO"));
            for (const auto& row : konto.children())
                expectFieldElements(row, TableId::DBObalKonto, separator);
        }

        auto rozpiska = root.child("Rozpisky").child("Rozpiska");
        ASSERT_TRUE(rozpiska.child("HlavickaRozpisky"));
        expectFieldElements(rozpiska.child("HlavickaRozpisky"), TableId::DBRozpiska, separator);
        auto doklady = rozpiska.child("DokladyRozpisky");
        ASSERT_TRUE(doklady);
        for (const auto& document : doklady.children()) {
            expectFieldElements(document, TableId::DBDoklad, separator);
            auto tabDph = document.child("TABDPH");
            auto operace = document.child("SEZNAMOPERACI");
            // Unlike the address's account, these two lists carry an attribute, and a missing one
            // ends the whole test.
            ASSERT_TRUE(tabDph.first_attribute());
            ASSERT_TRUE(operace.first_attribute());
            // Each listed field must be present and precede the VAT table; a missing one gets the
            // child count as its position and fails.
            for (const char* before :
                 {"CisloDokl", "Prijem", "Sklad", "TypDokladu", "DatOdeslan", "JeDobropis", "ZaokrOld"})
                EXPECT_LT(position(document, before), position(document, "TABDPH")) << before;
            for (const auto& row : tabDph.children()) {
                EXPECT_TRUE(digits(row.first_attribute().value())) << "the first attribute is the row's Poradi";
                expectFieldElements(row, TableId::DBDoklDPH, separator);
            }
            // Operation lines name two elements differently from their schema fields, so the
            // aliases map them.
            for (const auto& line : operace.children())
                expectFieldElements(line, TableId::DBOperace, separator,
                                    {{"PROCENTODPH", "ProcDPH"}, {"KODPREPRAVKA", "KodPreprav"}});
        }

        auto obaly = root.child("VratneObaly");
        ASSERT_TRUE(obaly);
        for (const auto& type : obaly.children())
            expectFieldElements(type, TableId::DBObaly, separator);
    }
}

// Counts as asked, and the references between the records hold.
TEST(RouteSheetGenerator, CountsAndReferencesFollowTheRequest) {
    // expectCredit and expectNoAddress are the counts the generator must produce from the shares.
    struct Case {
        int documents, lines, customers, accountRows;
        double credit, noAddress;
        int expectCredit, expectNoAddress;
    };
    // 25 account rows are more than the 18 packaging types of two companies: codes then repeat.
    for (Case c : {Case{40, 7, 9, 12, 0.25, 0.1, 10, 4}, Case{13, 0, 5, 25, 0.0, 1.0, 0, 13},
                   Case{6, 3, 0, 2, 0.5, 0.0, 3, 6}, Case{0, 5, 3, 1, 0.5, 0.5, 0, 0}}) {
        SCOPED_TRACE("documents " + std::to_string(c.documents) + ", customers " + std::to_string(c.customers));
        RouteSheetSpec sheet = mediumSheet();
        sheet.documents = c.documents;
        sheet.linesPerDocument = c.lines;
        sheet.customers = c.customers;
        sheet.accountRowsPerCustomer = c.accountRows;
        sheet.creditNoteShare = c.credit;
        sheet.noAddressShare = c.noAddress;
        auto doc = parse(generateRouteSheet(sheet));
        auto root = doc.document_element();

        std::set<std::string> codes;
        for (const auto& type : root.child("VratneObaly").children()) {
            codes.insert(type.child_value("Kod"));
            // Packaging types may carry IDFirmy 0, 1 or 2, while documents further down accept
            // only 1 or 2.
            int firma = std::stoi(type.child_value("IDFirmy"));
            EXPECT_TRUE(firma == 0 || firma == 1 || firma == 2);
        }
        std::set<int> addressIds;
        for (const auto& address : root.child("Adresy").children()) {
            addressIds.insert(std::stoi(address.child_value("ID")));
            auto rows = address.child("OBALOVEKONTO").children();
            // Every address carries exactly the requested rows, each referring to a code of an
            // existing packaging type.
            EXPECT_EQ(std::distance(rows.begin(), rows.end()), c.accountRows);
            for (const auto& row : rows)
                EXPECT_TRUE(codes.count(row.child_value("Kod"))) << row.child_value("Kod");
        }
        // Collecting into a set makes this also prove that the address IDs are distinct.
        EXPECT_EQ(addressIds.size(), static_cast<std::size_t>(c.customers));

        auto rozpiska = root.child("Rozpisky").child("Rozpiska");
        EXPECT_EQ(std::string(rozpiska.child("HlavickaRozpisky").child_value("Cislo")), "4711");
        int documents = 0, credit = 0, noAddress = 0;
        std::set<std::string> keys;
        for (const auto& document : rozpiska.child("DokladyRozpisky").children()) {
            ++documents;
            bool isCredit = std::string(document.child_value("JeDobropis")) == "TRUE";
            int address = std::stoi(document.child_value("IDAdresy"));
            credit += isCredit;
            // IDAdresy -1 marks a document without an address; any other value must be one of the
            // addresses.
            noAddress += address == -1;
            if (address != -1) {
                EXPECT_TRUE(addressIds.count(address)) << address;
            }
            // With no customers there is nothing to attach, so the third case's credit notes lack
            // an address too and this check is skipped.
            if (c.customers > 0) {
                EXPECT_FALSE(isCredit && address == -1) << "a credit note always has its customer";
            }
            int firma = std::stoi(document.child_value("IDFirmy"));
            EXPECT_TRUE(firma == 1 || firma == 2);
            // The key joins number, type and store; its set reaching the document count proves
            // that no key repeats.
            keys.insert(std::string(document.child_value("CisloDokl")) + "/" + document.child_value("TypDokladu") +
                        "/" + document.child_value("Sklad"));
            auto lines = document.child("SEZNAMOPERACI").children();
            EXPECT_EQ(std::distance(lines.begin(), lines.end()), c.lines);
        }
        EXPECT_EQ(documents, c.documents);
        EXPECT_EQ(keys.size(), static_cast<std::size_t>(c.documents)) << "document keys must be unique";
        EXPECT_EQ(credit, c.expectCredit);
        EXPECT_EQ(noAddress, c.expectNoAddress);
    }
}

// The document total is the sum of its VAT rows, rounded to whole crowns; the rounding sits in the zero-rate
// row's base (which the import takes out again); each row's base is the sum of its lines.
TEST(RouteSheetGenerator, DocumentAmountsAddUp) {
    RouteSheetSpec sheet = mediumSheet();
    sheet.decimalSeparator = ',';
    auto doc = parse(generateRouteSheet(sheet));
    int withRounding = 0, paid = 0;
    for (const auto& document :
         doc.document_element().child("Rozpisky").child("Rozpiska").child("DokladyRozpisky").children()) {
        SCOPED_TRACE(document.child_value("CisloDokl"));
        long long celkem = cents(document.child_value("Celkem"), ',');
        long long zaokr = cents(document.child_value("ZaokrOld"), ',');
        long long zaplaceno = cents(document.child_value("Zaplaceno"), ',');
        // Amounts are in cents: the total is whole crowns, the rounding lies within half a crown,
        // and the paid amount lies between 0 and the total.
        EXPECT_EQ(celkem % 100, 0);
        EXPECT_LE(std::abs(zaokr), 50);
        EXPECT_GE(zaplaceno, 0);
        EXPECT_LE(zaplaceno, celkem);
        // These counters prove the sample exercises rounding and payment, so the checks above do
        // not pass vacuously.
        withRounding += zaokr != 0;
        paid += zaplaceno != 0;

        std::map<long long, long long> lineBase;
        for (const auto& line : document.child("SEZNAMOPERACI").children()) {
            // Quantity cents times price cents, divided by 100, truncates to cents: "2,5" and
            // "10,33" give 250 × 1033 / 100 = 2582.
            long long base = cents(line.child_value("PocetMJ"), ',') * cents(line.child_value("CenaMJ"), ',') / 100;
            long long rate = cents(line.child_value("ProcentoDPH"), ',') / 100;
            lineBase[rate] += base;
            // Adding 50 before dividing rounds the VAT half up for non-negative amounts: base 2582
            // at 21 % gives (54222 + 50) / 100 = 542.
            EXPECT_EQ(cents(line.child_value("DPH"), ','), (base * rate + 50) / 100);
        }
        long long sum = 0;
        bool zeroRow = false;
        for (const auto& row : document.child("TABDPH").children()) {
            long long rate = cents(row.child_value("Procento"), ',') / 100;
            long long zaklad = cents(row.child_value("Zaklad"), ',');
            long long dan = cents(row.child_value("Dan"), ',');
            sum += zaklad + dan;
            if (rate == 0) {
                zeroRow = true;
                // The rounding is taken back out of the zero-rate base before it is compared with
                // the lines; its tax stays 0, as (0 + 50) / 100 is 0.
                zaklad -= zaokr;
            }
            EXPECT_EQ(zaklad, lineBase[rate]) << rate << " %";
            EXPECT_EQ(dan, (zaklad * rate + 50) / 100) << rate << " %";
        }
        // The rows' bases plus taxes, rounding included, must equal the total.
        EXPECT_EQ(sum, celkem);
        if (zaokr != 0) {
            EXPECT_TRUE(zeroRow) << "the rounding needs a zero-rate row";
        }
    }
    EXPECT_GT(withRounding, 0);
    EXPECT_GT(paid, 0);
}

// Values are escaped: names with & < > " ' come back from the parser exactly as given.
TEST(RouteSheetGenerator, TextsWithMarkupCharactersSurviveParsing) {
    RouteSheetSpec sheet = mediumSheet();
    sheet.driverName = "Novák & <Syn> \"ml.\" 'st.'";
    sheet.customerNames = {"Pivnice \"Na Růžku\" & <spol>", "U Vola & Krávy > 3"};
    const std::string xml = generateRouteSheet(sheet);
    // The parser keeps a stray & as it is, so strictness is checked on the text: every & starts an entity.
    for (auto at = xml.find('&'); at != std::string::npos; at = xml.find('&', at + 1)) {
        bool entity = false;
        for (const char* e : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
            entity = entity || xml.compare(at, std::strlen(e), e) == 0;
        ASSERT_TRUE(entity) << "bare & at offset " << at << ": " << xml.substr(at, 20);
    }
    auto doc = parse(xml);
    auto root = doc.document_element();
    EXPECT_EQ(std::string(root.child("Rozpisky").child("Rozpiska").child("HlavickaRozpisky").child_value("Ridic")),
              sheet.driverName);
    int i = 0;
    for (const auto& address : root.child("Adresy").children())
        EXPECT_EQ(std::string(address.child_value("KJmeno")), sheet.customerNames[i++ % 2]);
    EXPECT_EQ(i, sheet.customers);

    // A control character has no XML escape in the generated text, so the generator must refuse
    // it.
    sheet.driverName = std::string("Jan\x01");
    EXPECT_THROW(generateRouteSheet(sheet), std::invalid_argument);
}

TEST(RouteSheetGenerator, SameSeedSameBytesOtherSeedOtherContent) {
    RouteSheetSpec sheet = mediumSheet();
    std::string first = generateRouteSheet(sheet);
    // The same spec and seed must give identical bytes, not merely equal content.
    EXPECT_EQ(generateRouteSheet(sheet), first);
    sheet.seed += 1;
    std::string other = generateRouteSheet(sheet);
    // Changing only the seed must change the output.
    EXPECT_NE(other, first);
}

TEST(RouteSheetGenerator, RejectsValuesOutOfRange) {
    struct Case {
        const char* what;
        void (*change)(RouteSheetSpec&);
    };
    const Case cases[] = {
        {"number 0", [](RouteSheetSpec& s) { s.number = 0; }},
        {"number of ten digits", [](RouteSheetSpec& s) { s.number = 1000000000; }},
        {"year 2000", [](RouteSheetSpec& s) { s.date = std::chrono::year{2000} / 5 / 5; }},
        {"31 February", [](RouteSheetSpec& s) { s.date = std::chrono::year{2026} / 2 / 31; }},
        {"long driver name", [](RouteSheetSpec& s) { s.driverName = std::string(31, 'x'); }},
        {"no company", [](RouteSheetSpec& s) { s.companyIds.clear(); }},
        {"company 0", [](RouteSheetSpec& s) { s.companyIds = {0}; }},
        {"repeated company",
         [](RouteSheetSpec& s) {
             // A company listed twice counts as out of range like an empty list or company 0.
             s.companyIds = {2, 2};
         }},
        {"negative documents", [](RouteSheetSpec& s) { s.documents = -1; }},
        {"share above 1", [](RouteSheetSpec& s) { s.creditNoteShare = 1.5; }},
        {"share NaN", [](RouteSheetSpec& s) { s.noAddressShare = std::nan(""); }},
        {"separator ';'", [](RouteSheetSpec& s) { s.decimalSeparator = ';'; }},
        {"control character in a name", [](RouteSheetSpec& s) { s.customerNames = {"a\x02"}; }},
    };
    // Each case starts from a fresh medium sheet, so exactly one value is out of range when
    // generation must throw.
    for (const auto& c : cases) {
        RouteSheetSpec sheet = mediumSheet();
        c.change(sheet);
        EXPECT_THROW(generateRouteSheet(sheet), std::invalid_argument) << c.what;
    }
}

// NastavPole by field kind, the zero-date rule, and the mends of text cut to the field width.
#include "transfer/RouteSheetField.h"
#include "ImportFixture.h"
#include "platform/DateTimeNumber.h"

#include <pugixml.hpp>

namespace rozpisky {
namespace {

using test::applicationFormat;
using test::ImportTest;

// Each case runs NastavPole on one element, with the element's name passed as the field name.
class NastavPoleTest : public ImportTest {
protected:
    // Stores the element into a fresh DBDoklad record whose field `preset` was given first, and returns the
    // field as text.
    std::string store(const std::string& element, const std::string& field, const FormatSettings& fs,
                      const std::string& preset = "") {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(element.c_str()));
        dbf::Table& t = table(TableId::DBDoklad);
        // The appended record is cancelled after reading, so DBDoklad stays empty between cases. A
        // preset is written only when one is given, so an empty preset leaves the field blank.
        t.append();
        if (!preset.empty())
            t.setString(field, preset);
        RouteSheetField::NastavPole(t, doc.document_element().name(), doc.document_element(), fs);
        std::string value = t.asString(field);
        t.cancel();
        return value;
    }
};

TEST_F(NastavPoleTest, EachFieldKindConvertsItsText) {
    struct Case {
        const char* element;
        const char* field;
        const char* stored;
    };
    const Case cases[] = {
        // integer of width up to 9 (Splatnost N5)
        {"<Splatnost t='N'>1 234</Splatnost>", "Splatnost", "1234"},
        {"<SPLATNOST t='N'>TRUE</SPLATNOST>", "Splatnost", "1"},
        {"<Splatnost t='N'>true</Splatnost>", "Splatnost", "1"},
        {"<Splatnost t='N'>False</Splatnost>", "Splatnost", "0"},
        {"<Splatnost t='N'>-14</Splatnost>", "Splatnost", "-14"},
        {"<Splatnost t='N'>12a</Splatnost>", "Splatnost", "0"},
        {"<Splatnost t='N'>7.5</Splatnost>", "Splatnost", "0"},
        // logical
        {"<JeDobropis t='L'>TRUE</JeDobropis>", "JeDobropis", "T"},
        {"<JeDobropis t='L'>tRuE</JeDobropis>", "JeDobropis", "T"},
        {"<JeDobropis t='L'>1</JeDobropis>", "JeDobropis", "F"},
        {"<JeDobropis t='L'>yes</JeDobropis>", "JeDobropis", "F"},
        // decimal (Celkem N12,2; Kurs N12,6)
        {"<Celkem t='N'>1 234.50</Celkem>", "Celkem", "1234.50"},
        {"<Celkem t='N'>-3.256</Celkem>", "Celkem", "-3.26"},
        {"<Celkem t='N'>12,5</Celkem>", "Celkem", "0.00"},
        {"<Celkem t='N'>abc</Celkem>", "Celkem", "0.00"},
        {"<Kurs t='N'>25.123456</Kurs>", "Kurs", "25.123456"},
        // date
        {"<DatOdeslan t='D'>15/10/2015</DatOdeslan>", "DatOdeslan", "20151015"},
        {"<DatOdeslan t='D'>01/07/2008</DatOdeslan>", "DatOdeslan", "20080701"},
        {"<DatOdeslan t='D'>16/03/26</DatOdeslan>", "DatOdeslan", "20260316"},
        {"<DatOdeslan t='D'>1 6/03/ 26</DatOdeslan>", "DatOdeslan", "20260316"},
        {"<DatOdeslan t='D'>31/02/26</DatOdeslan>", "DatOdeslan", ""},
        {"<DatOdeslan t='D'>zitra</DatOdeslan>", "DatOdeslan", ""},
        // text, and integer of width 10 or more (CisloDokl N10)
        {"<Jmeno t='C'>Bistro U Šenku</Jmeno>", "Jmeno", "Bistro U Šenku"},
        {"<PSC t='C'>12345č</PSC>", "PSC", "12345"},
        {"<PSC t='C'>1234č</PSC>", "PSC", "1234č"},
        {"<CisloDokl t='N'>1234567890</CisloDokl>", "CisloDokl", "1234567890"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(store(c.element, c.field, applicationFormat()), c.stored);
    }
}

TEST_F(NastavPoleTest, DecimalsUseTheDevicesSeparator) {
    FormatSettings comma = applicationFormat();
    comma.decimalSeparator = ",";
    // With "," as the separator, "1 234,5" stores 1234.50, while a "." makes the text invalid and
    // stores 0.
    EXPECT_EQ(store("<Celkem t='N'>1 234,5</Celkem>", "Celkem", comma), "1234.50");
    EXPECT_EQ(store("<Celkem t='N'>1234.5</Celkem>", "Celkem", comma), "0.00");
}

TEST_F(NastavPoleTest, ZeroDatesAndElementsWithoutTextLeaveTheFieldAlone) {
    const std::pair<const char*, const char*> untouched[] = {
        {"<DatOdeslan t='D'>00/00/00</DatOdeslan>", "DatOdeslan"},
        {"<DatOdeslan t='D'>00/05/2026</DatOdeslan>", "DatOdeslan"},
        {"<DatOdeslan t='D'>15/0/2026</DatOdeslan>", "DatOdeslan"},
        {"<DatOdeslan t='D'>15/10/0000</DatOdeslan>", "DatOdeslan"},
        {"<DatOdeslan t='D'/>", "DatOdeslan"},
        {"<Jmeno t='C'/>", "Jmeno"},
        {"<Celkem t='N'></Celkem>", "Celkem"},
    };
    for (const auto& [element, field] : untouched) {
        SCOPED_TRACE(element);
        // For example, the DatOdeslan rows get 20200101, Jmeno gets "Stary" and Celkem gets 5.
        // Celkem reads back as "5.00" because of its two decimal places.
        const std::string preset = std::string(field) == "Jmeno" ? "Stary" : field[0] == 'D' ? "20200101" : "5";
        const std::string expected = std::string(field) == "Celkem" ? "5.00" : preset;
        EXPECT_EQ(store(element, field, applicationFormat(), preset), expected);
    }
}

// The import parses with the text of an element kept as its value; the value stored is the same as when the
// text is a child node: the first child's text, nothing when the first child is an element.
TEST_F(NastavPoleTest, TextKeptAsTheElementsValueStoresTheSame) {
    const char* xml = "<D><Jmeno t='C'><b>x</b>y</Jmeno><Ulice t='C'>Dlouhá 1<b/>z</Ulice>"
                      "<Mesto t='C'><![CDATA[Brno]]></Mesto></D>";
    // Runs once with default parsing and once with the element's text kept as its value; both must
    // store the same.
    for (const unsigned options : {pugi::parse_default, pugi::parse_default | pugi::parse_embed_pcdata}) {
        SCOPED_TRACE(options);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(xml, options));
        dbf::Table& t = table(TableId::DBDoklad);
        t.append();
        t.setString("Jmeno", "Stary");
        for (const pugi::xml_node& n : doc.document_element().children())
            RouteSheetField::NastavPole(t, n.name(), n, applicationFormat());
        EXPECT_EQ(t.asString("Jmeno"), "");
        EXPECT_EQ(t.asString("Ulice"), "Dlouhá 1");
        EXPECT_EQ(t.asString("Mesto"), "Brno");
        t.cancel();
    }
}

TEST_F(NastavPoleTest, UnknownFieldIsIgnoredAndAWideIntegerWithoutNumberFails) {
    // A name that is no field of the table changes nothing and does not throw. A non-number in the
    // wide CisloDokl throws, whereas a narrow integer field would store 0.
    EXPECT_NO_THROW(store("<NeniPole t='C'>x</NeniPole>", "Jmeno", applicationFormat()));
    EXPECT_THROW(store("<CisloDokl t='N'>abc</CisloDokl>", "CisloDokl", applicationFormat()), std::exception);
    EXPECT_THROW(store("<Prijem t='N'>12345</Prijem>", "Prijem", applicationFormat()), std::exception);
}

TEST_F(NastavPoleTest, LoneLeadByteAtTheEndIsRemoved) {
    EXPECT_EQ(store("<Jmeno t='C'>Firma\xC3</Jmeno>", "Jmeno", applicationFormat()), "Firma");
}

TEST(OpravKonecUtf8, RemovesOnlyALeadByteAfterAnAsciiByte) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc\xC3", "abc"}, {"\xC3", "\xC3"}, {"ab\xC3\xA9", "ab\xC3\xA9"},
        {"ab", "ab"},       {"", ""},         {"a\xE2\x82", "a\xE2\x82"},
    };
    // Only a final lead byte that follows an ASCII byte is dropped. A lone byte, a complete
    // two-byte sequence and an unfinished three-byte sequence are all kept.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RouteSheetField::OpravKonecUtf8(in), out) << in;
}

TEST(ZeroDate, OnlyADayMonthOrYearOfZero) {
    // True when the day, month or year is zero, with padding spaces allowed. A date with only two
    // parts, or a part that is not a number, is not a zero date.
    EXPECT_TRUE(RouteSheetField::jeNulaveDatum("00/00/00", "/"));
    EXPECT_TRUE(RouteSheetField::jeNulaveDatum(" 0/ 1/2026", "/"));
    EXPECT_FALSE(RouteSheetField::jeNulaveDatum("01/07/2008", "/"));
    EXPECT_FALSE(RouteSheetField::jeNulaveDatum("10/10/2000", "/"));
    EXPECT_FALSE(RouteSheetField::jeNulaveDatum("00/00", "/"));
    EXPECT_FALSE(RouteSheetField::jeNulaveDatum("0a/01/26", "/"));
}

} // namespace
} // namespace rozpisky

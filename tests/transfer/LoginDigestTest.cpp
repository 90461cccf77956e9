// The challenge login string and its MD5 digest.
#include "transfer/LoginDigest.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace rozpisky {
namespace {

using namespace std::string_literals;

TEST(LoginDigest, LoginStringLayout) {
    struct Case {
        std::string challenge, expected;
    };
    const Case cases[] = {
        // Ten bytes: first four, user, fifth, password, last five.
        {"ABCDEFGHI\0"s, "ABCD"s + "usr" + "E" + "pw" + "FGHI\0"s},
        // Nine bytes: nothing between user and password.
        {"ABCDEFGH\0"s, "ABCD"s + "usr" + "pw" + "EFGH\0"s},
        // Shorter: the password goes before character L - 4, the front when that is below 1; the user
        // before character 5 of the result.
        {"ABCDEF\0"s, "AB"s + "pw" + "usr" + "CDEF\0"s},
        {"AB\0"s, "pw"s + "AB" + "usr" + "\0"s},
        {""s, "pw"s + "usr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.challenge));
        EXPECT_EQ(SestavitLoginRetezec(c.challenge, "usr", "pw"), c.expected);
    }
}

TEST(LoginDigest, Md5MatchesRfc1321Vectors) {
    auto hex = [](const std::array<unsigned char, 16>& d) {
        std::string s;
        char b[3];
        for (unsigned char c : d) {
            std::snprintf(b, sizeof b, "%02x", c);
            s += b;
        }
        return s;
    };
    EXPECT_EQ(hex(Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(hex(Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(hex(Md5("message digest")), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(LoginDigest, AnswerIsTheRawDigestOfTheLoginString) {
    std::string answer = OdpovedNaVyzvu("ABCDEFGHI\0"s, "usr", "pw");
    ASSERT_EQ(answer.size(), 16u);
    auto digest = Md5("ABCDusrEpwFGHI\0"s);
    EXPECT_EQ(answer, std::string(reinterpret_cast<const char*>(digest.data()), 16));
    EXPECT_EQ(kOdmitnutaVyzva, "1\0"s);
    // The worked example of docs/protocol.md.
    const std::string documented = "\xd3\x49\xc3\xab\x64\x58\x24\x41\x75\x41\x7c\x8b\x0b\xb0\x49\xe5"s;
    EXPECT_EQ(OdpovedNaVyzvu("ABCDEFGHI\0"s, "ridic", "Tajne"), documented);
}

} // namespace
} // namespace rozpisky

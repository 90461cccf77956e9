// The address a transfer connects to: dotted addresses as given, other texts looked up.
#include "platform/ServerAddress.h"

#include <gtest/gtest.h>

namespace rozpisky {
namespace {

TEST(ServerAddress, DottedAddressesAreUsedAsGivenWithoutLookUp) {
    // A look-up of these would fail or change them; the parts are not range-checked.
    for (std::string address : {"10.0.0.5", "300.1.2.3", "+1.2.3.4", "010.000.000.001"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(IPAdresaServeru(address, true), address);
        EXPECT_EQ(IPAdresaServeru(address, false), address);
    }
}

TEST(ServerAddress, OtherTextsAreUnchangedWithoutResolve) {
    for (std::string address : {"10.0.0", "10.0.x.5", "10..0.5", "1.2.3.4.5", "localhost", ""}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(IPAdresaServeru(address, false), address);
    }
}

TEST(ServerAddress, OtherTextsAreLookedUpWithResolve) {
    EXPECT_EQ(IPAdresaServeru("localhost", true), "127.0.0.1");
    // Two dots is no dotted address: the name service reads it (as 10.0.0.0).
    EXPECT_EQ(IPAdresaServeru("10.0.0", true), "10.0.0.0");
    EXPECT_THROW(IPAdresaServeru("10.0.x.5", true), std::runtime_error);
}

TEST(ServerAddress, LookUpGivesFirstIPv4OrFails) {
    EXPECT_EQ(IPAdresaZeJmena("localhost"), "127.0.0.1");
    EXPECT_EQ(IPAdresaZeJmena("127.1.2.3"), "127.1.2.3");
    try {
        IPAdresaZeJmena("no-such-host.invalid");
        FAIL() << "look-up of an unknown name succeeded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no-such-host.invalid"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace rozpisky

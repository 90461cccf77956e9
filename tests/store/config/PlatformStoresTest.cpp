// The registry stand-in, password protection at rest and the service-text hashes.
#include "platform/FileRegistry.h"
#include "platform/PasswordProtection.h"
#include "platform/ServiceTextHash.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace rozpisky;
using rozpisky::test::TempDir;

TEST(FileRegistry, KeysAndValuesLiveInRegistryIniOfTheProgramDirectory) {
    TempDir dir;
    FileRegistry reg(dir.path());
    // Root and path are matched together without regard to letter case. A written value is on disk
    // at once, since a fresh instance over the same directory reads it.
    EXPECT_FALSE(reg.keyExists("HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Today"));
    reg.writeValue("HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Today", "TD", "1");
    FileRegistry again(dir.path());
    EXPECT_TRUE(again.keyExists("hkey_local_machine", "SOFTWARE\\Microsoft\\Today"));
    EXPECT_EQ(again.readValue("HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Today", "td"), "1");
    // deleteValue tells whether the value was there, so a second delete of the same name returns
    // false.
    EXPECT_TRUE(again.deleteValue("HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Today", "TD"));
    EXPECT_FALSE(again.deleteValue("HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Today", "TD"));
    EXPECT_TRUE(reg.keyExists("HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Today")); // the key stays
    // Root and path join with a backslash into one section name, and a section emptied of values
    // remains as its header line.
    EXPECT_EQ(TempDir::read(dir.file("Registry.ini")), "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today]\n");
}

TEST(PasswordProtection, ProtectedValueOpensOnlyWithItsKeyFile) {
    TempDir dir;
    PasswordProtection protection(dir.path());
    const std::string stored = protection.protect("Tajne heslo 1");
    EXPECT_TRUE(stored.starts_with("enc:"));
    EXPECT_EQ(stored.find("Tajne"), std::string::npos);
    EXPECT_NE(protection.protect("Tajne heslo 1"), stored); // a fresh nonce every time
    EXPECT_EQ(protection.reveal(stored), "Tajne heslo 1");
    // A new object over the same directory reads the key file made by the first protect(), so
    // stored values open across runs.
    EXPECT_EQ(PasswordProtection(dir.path()).reveal(stored), "Tajne heslo 1");

    struct stat st {};
    ASSERT_EQ(::stat(dir.file("Rozpisky.key").c_str(), &st), 0);
    // The key file is created readable only by its owner and holds 32 bytes.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);

    TempDir other;
    PasswordProtection otherDevice(other.path());
    EXPECT_THROW(otherDevice.reveal(stored), std::runtime_error); // no key file there
    otherDevice.protect("x");                                     // now a different key
    EXPECT_THROW(otherDevice.reveal(stored), std::runtime_error);

    std::string tampered = stored;
    // Changing one character of the encoded part must make reveal() throw rather than return
    // altered text. Malformed and empty payloads fail the same way.
    tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
    EXPECT_THROW(protection.reveal(tampered), std::runtime_error);
    EXPECT_THROW(protection.reveal("enc:!!!!"), std::runtime_error);
    EXPECT_THROW(protection.reveal("enc:"), std::runtime_error);
}

TEST(PasswordProtection, ClearAndEmptyValuesPassThrough) {
    TempDir dir;
    PasswordProtection protection(dir.path());
    // Text without the enc: prefix passes through reveal() unchanged, so clear passwords typed by
    // hand still work. protect() leaves empty text empty and creates no key file for it.
    EXPECT_EQ(protection.reveal("heslo"), "heslo");
    EXPECT_EQ(protection.reveal(""), "");
    EXPECT_EQ(protection.protect(""), "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("Rozpisky.key")));
}

TEST(ServiceTextHash, VerifiesOnlyTheHashedText) {
    const std::string stored = ServiceTextHash::make("SERVIS");
    EXPECT_TRUE(ServiceTextHash::verify(stored, "SERVIS"));
    EXPECT_FALSE(ServiceTextHash::verify(stored, "servis"));
    EXPECT_FALSE(ServiceTextHash::verify(stored, ""));
    EXPECT_NE(ServiceTextHash::make("SERVIS"), stored); // salted
    // Given the salt, the result depends only on the text and the salt, so two calls agree.
    EXPECT_EQ(ServiceTextHash::makeWithSalt("a", "salt"), ServiceTextHash::makeWithSalt("a", "salt"));
    // Each malformed stored form, from empty text to a wrong prefix or missing parts, must give
    // false rather than throw.
    for (const char* bad : {"", "SERVIS", "sha256:", "sha256:00:zz", "sha256::00", "md5:00:00"})
        EXPECT_FALSE(ServiceTextHash::verify(bad, "SERVIS")) << bad;
}

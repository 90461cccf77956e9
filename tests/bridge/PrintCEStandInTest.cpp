// The PrintCE stand-in libPrintCE.so loaded with dlopen: port codes map to the ports of PrintCE.ini and a
// job's bytes arrive unchanged.
#include "PrintCE.h"
#include "PrinterTestSupport.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace rozpisky::test;

namespace {

// Loads libPrintCE.so straight from binDir and binds its eight entry points before each test. The
// settings file is found through PRINTCE_CONFIG, which points into this test's directory.
class PrintCEStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        handle = dlopen((binDir() / "libPrintCE.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        // An ASSERT in SetUp ends SetUp early, but TearDown still runs, which is why it checks the
        // handle for null.
        ASSERT_NE(handle, nullptr) << dlerror();
        init = bind<ASCII_Init_t>("ASCII_Init");
        unInit = bind<ASCII_UnInit_t>("ASCII_UnInit");
        connect = bind<ASCII_Connect_t>("ASCII_Connect");
        disconnect = bind<ASCII_Disconnect_t>("ASCII_Disconnect");
        sendArray = bind<ASCII_SendArray_t>("ASCII_SendArray");
        sendString = bind<ASCII_SendString_t>("ASCII_SendString");
        getState = bind<ASCII_GetState_t>("ASCII_GetState");
        getSentBytes = bind<ASCII_GetSentBytes_t>("ASCII_GetSentBytes");
    }
    void TearDown() override {
        if (handle)
            dlclose(handle);
    }
    // Uses EXPECT, not ASSERT, so every missing name is reported. A missing name stays null in its
    // member.
    template <class F> F bind(const char* name) {
        auto f = reinterpret_cast<F>(dlsym(handle, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // Rewrites the whole file with one [Ports] section. Each test writes it before its first
    // connect.
    void ports(const std::string& lines) { dir.write("PrintCE.ini", "[Ports]\n" + lines); }
    // One job as the Zebra print sends it.
    void sendJob() {
        const std::string header = "! 0 384 200 24 1\r\n";
        const std::string line = "TEXT 7 0 0 0 Ucet c. 5\r\n";
        EXPECT_EQ(sendArray(reinterpret_cast<const uint8_t*>(header.data()), static_cast<int32_t>(header.size())), 1);
        EXPECT_EQ(sendArray(reinterpret_cast<const uint8_t*>(line.data()), static_cast<int32_t>(line.size())), 1);
        EXPECT_EQ(sendString(u"FORM\r\n"), 1);
        EXPECT_EQ(sendString(u"PRINT\r\n"), 1);
    }
    // The four pieces back to back: 18 + 24 + 6 + 7 = 55 bytes. The UTF-16 strings are expected to
    // arrive as one byte per character.
    static constexpr const char* job = "! 0 384 200 24 1\r\nTEXT 7 0 0 0 Ucet c. 5\r\nFORM\r\nPRINT\r\n";

    TempDir dir;
    // Built after dir, which it uses for its path; the destructor restores the variable's previous
    // state.
    ScopedEnv config{"PRINTCE_CONFIG", (dir.path() / "PrintCE.ini").string()};
    void* handle = nullptr;
    ASCII_Init_t init = nullptr;
    ASCII_UnInit_t unInit = nullptr;
    ASCII_Connect_t connect = nullptr;
    ASCII_Disconnect_t disconnect = nullptr;
    ASCII_SendArray_t sendArray = nullptr;
    ASCII_SendString_t sendString = nullptr;
    ASCII_GetState_t getState = nullptr;
    ASCII_GetSentBytes_t getSentBytes = nullptr;
};

} // namespace

TEST_F(PrintCEStandIn, FilePortReceivesTheJobBytes) {
    ports("FILE=" + dir.file("zebra.prn").string() + "\n");
    ASSERT_EQ(init(), 1);
    // Port code 9 is mapped to the FILE entry of the settings.
    ASSERT_EQ(connect(9, u""), 1);
    EXPECT_EQ(getState(), 1);
    sendJob();
    // Counts every byte sent since connect: 55 for the job.
    EXPECT_EQ(getSentBytes(), static_cast<int32_t>(std::string(job).size()));
    EXPECT_EQ(disconnect(), 1);
    // Disconnect drops the state from 1 back to 0.
    EXPECT_EQ(getState(), 0);
    EXPECT_EQ(unInit(), 1);
    // The file holds exactly the job, so nothing is added or converted.
    EXPECT_EQ(TempDir::read(dir.file("zebra.prn")), job);
}

TEST_F(PrintCEStandIn, NetPortSendsTheJobOverTcp) {
    LoopbackListener printer;
    ports("NET=127.0.0.1:" + std::to_string(printer.port()) + "\n");
    // Code 10 is mapped to NET. The connect runs without an init call and with a null name.
    ASSERT_EQ(connect(10, nullptr), 1);
    sendJob();
    disconnect();
    unInit();
    EXPECT_EQ(printer.received(), job);
}

TEST_F(PrintCEStandIn, PortWithoutSettingIsNotOpenedAndNothingIsSent) {
    ports("FILE=" + dir.file("zebra.prn").string() + "\n");
    // COM3 has no entry, 15 is no port code, NET has no entry.
    for (int32_t code : {3, 15, -1, 10}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(connect(code, u""), 0);
        EXPECT_EQ(getState(), 0);
        EXPECT_EQ(sendArray(reinterpret_cast<const uint8_t*>("x"), 1), 0);
        EXPECT_EQ(sendString(u"PRINT\r\n"), 0);
    }
    unInit();
    // No connect succeeded, so the FILE port's file was never created.
    EXPECT_FALSE(std::filesystem::exists(dir.file("zebra.prn")));
}

TEST_F(PrintCEStandIn, ComPortOpensTheNamedSerialDevice) {
    // A plain file stands for the device here: COM6 (the port code of "BT") reaches whatever path is set.
    ports("COM6=" + dir.file("rfcomm").string() + "\n");
    // The file is created empty beforehand, so the connect opens an existing path as it would a
    // device node.
    dir.write("rfcomm", "");
    ASSERT_EQ(connect(6, u""), 1);
    EXPECT_EQ(sendString(u"PRINT\r\n"), 1);
    disconnect();
    EXPECT_EQ(TempDir::read(dir.file("rfcomm")), "PRINT\r\n");
}

// A tcp: or file: prefix sets how a port is reached, whatever the port's own kind. Here COM6 sends
// over TCP and NET writes to a file.
TEST_F(PrintCEStandIn, ValuesNamingTheirKindWorkUnderAnyPort) {
    LoopbackListener printer;
    ports("COM6=tcp:127.0.0.1:" + std::to_string(printer.port()) + "\nNET=file:" + dir.file("net.prn").string() +
          "\n");
    ASSERT_EQ(connect(6, u""), 1);
    sendJob();
    disconnect();
    ASSERT_EQ(connect(10, u""), 1);
    EXPECT_EQ(sendString(u"PRINT\r\n"), 1);
    disconnect();
    unInit();
    EXPECT_EQ(printer.received(), job);
    EXPECT_EQ(TempDir::read(dir.file("net.prn")), "PRINT\r\n");
}

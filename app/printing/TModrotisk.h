// The bridge library libModrotisk.so loaded at run time with its 32 BTP_* exports bound by name; each
// method forwards its arguments and result unchanged.
#pragma once

#include "platform/SharedLibrary.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rozpisky {

class TModrotisk {
public:
    // One argument word of the bridge: pointer-sized, so arguments the vendor reads as pointers pass unchanged.
    using Word = std::intptr_t;
    // The vendor's event record (six 32-bit words) and connected-printer record (92 bytes); their layout is the
    // vendor library's.
    struct PrinterEvent {
        int32_t words[6];
    };
    struct ConnectedPrinter {
        unsigned char bytes[92];
    };

    static constexpr const char* LibraryFile = "libModrotisk.so";
    static constexpr std::size_t ExportCount = 32;
    // The export names in binding order.
    static const std::array<const char*, ExportCount>& ExportNames();

    // Loads `directory`/libModrotisk.so and binds every export. When the file cannot be loaded or lacks any
    // export, the load error text is "Nenalezena DLL knihovna " + path + ", nebo její součást.", the library
    // is unloaded and nothing is bound: every call then returns status 1 (records: zero-filled).
    explicit TModrotisk(const std::filesystem::path& directory);
    ~TModrotisk() = default;
    TModrotisk(const TModrotisk&) = delete;
    TModrotisk& operator=(const TModrotisk&) = delete;

    // The load error text (empty after a successful load); it is cleared by reading it.
    std::string ChybaNacteni();
    // True when the library is loaded and every export bound.
    bool Nacteno() const { return library_.loaded(); }
    const std::filesystem::path& Soubor() const { return path_; }
    // Exports the file lacked (empty when it loaded fine or could not be loaded at all).
    const std::vector<std::string>& ChybejiciFunkce() const { return missing_; }
    // The loader's explanation when the file itself could not be loaded.
    const std::string& ChybaZavadece() const { return loaderError_; }

    int32_t Initialize();
    int32_t ScanPrinters();
    int32_t GetPrinterList();
    int32_t GetPrinterCount();
    int32_t WaitForPrinterEvent();
    int32_t Connect(Word a);
    int32_t Disconnect();
    int32_t TestPrint();
    int32_t PrintTextFile(Word a);
    int32_t PrintBitmap(Word a);
    int32_t Close();
    int32_t SoftClose();
    int32_t AssignFrienlyName(Word a, Word b, Word c, Word d);
    int32_t ConnectToDefault();
    int32_t Reset();
    // Prints `length` bytes at `bytes`; the bytes are passed as they are (the caller converts the text).
    int32_t PrintText(const char* bytes, int32_t length);
    int32_t LineFeed();
    int32_t Align(Word a);
    int32_t FontSize(Word a);
    int32_t Cut(Word a);
    int32_t IdlePowerDown();
    int32_t DeleteFriendlyName(Word a);
    int32_t PrintBarcode(Word a, Word b, Word c);
    int32_t SetBaudRate(Word baud);
    int32_t GetFirmwareVersion();
    int32_t ByteTransfer(Word a, Word b);
    PrinterEvent GetPrinterEvent();
    int32_t PrinterInitialize();
    int32_t AutoConnect(uint8_t flag);
    ConnectedPrinter GetConnectedPrinter();
    // Non-zero while a printer is connected.
    int32_t GetConnectionStatus();
    int32_t WakeUp();

private:
    template <class... Args> int32_t call(std::size_t index, Args... args);

    std::filesystem::path path_;
    SharedLibrary library_;
    std::array<void*, ExportCount> entries_{};
    std::string loadError_;
    std::string loaderError_;
    std::vector<std::string> missing_;
};

} // namespace rozpisky

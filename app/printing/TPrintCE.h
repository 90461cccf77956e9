// TPrintCE: the Zebra printing library PrintCE loaded at run time, and one CPCL job sent through its driver.
#pragma once

#include "printing/PrintCEApi.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rozpisky {

struct ZebraJobPart;

// Loads libPrintCE.so for one print and sends one job with it. Not copyable; the library is unloaded when the
// object goes. Used on one thread only.
class TPrintCE {
public:
    // The port code a new object starts with (also the code of every unknown port name).
    static constexpr int kDefaultPort = 6;

    // Loads the library at `libraryPath` and binds its 12 ASCII_* entries by name. When the file cannot be
    // loaded, or lacks one of the entries a job calls (ASCII_Connect, ASCII_SendArray, ASCII_SendString,
    // ASCII_Disconnect, ASCII_UnInit), the library is not kept and the last error is
    // "Nenalezena DLL knihovna " + path + ", nebo její součást.".
    explicit TPrintCE(const std::filesystem::path& libraryPath);
    ~TPrintCE();
    TPrintCE(const TPrintCE&) = delete;
    TPrintCE& operator=(const TPrintCE&) = delete;

    // One job in the dot layout (model MZ220) or the millimetre layout (the other models) for a UTF-8 text.
    // The text is prepared (code page 852, letters without diacritics, split into lines); with no library or
    // no lines nothing happens. Otherwise the port is opened with ASCII_Connect(port code, empty parameter);
    // when it opens, the job is sent and the port closed with ASCII_Disconnect; ASCII_UnInit follows in every
    // case. A port that does not open sends nothing and leaves the last error
    // "Nepodařilo se připojit k tiskárně (port " + code + ")." so the caller knows nothing was printed.
    void TiskniMZ220(std::string_view text);
    void TiskniCPCL(std::string_view text);

    // Returns the last error text and clears it.
    std::string PosledniChyba();

    // True while the library is loaded and bound.
    bool loaded() const { return handle_ != nullptr; }

    void setPortCode(int code) { portCode_ = code; }
    void setCopies(int copies) { copies_ = copies; }
    void setHorizontalOffset(int offset) { horizontalOffset_ = offset; }
    // Replaces the layout's text command when it holds more than blanks; empty by default.
    void setTextCommand(std::string command) { textCommand_ = std::move(command); }

private:
    // Opens the port, sends the parts, closes the port, ends the driver.
    void Send(const std::vector<ZebraJobPart>& job);
    // Keeps at most the first 255 characters.
    void SetError(std::string text);

    void* handle_ = nullptr;
    ASCII_Init_t init_ = nullptr;
    ASCII_UnInit_t unInit_ = nullptr;
    ASCII_SendChar_t sendChar_ = nullptr;
    ASCII_SendString_t sendString_ = nullptr;
    ASCII_SendArray_t sendArray_ = nullptr;
    ASCII_Connect_t connect_ = nullptr;
    ASCII_ConnectSilent_t connectSilent_ = nullptr;
    ASCII_Disconnect_t disconnect_ = nullptr;
    ASCII_GetState_t getState_ = nullptr;
    ASCII_GetSentBytes_t getSentBytes_ = nullptr;
    ASCII_GetVersion_t getVersion_ = nullptr;
    ASCII_SetComPortParam_t setComPortParam_ = nullptr;

    std::u16string connectionParameter_; // passed to ASCII_Connect; always empty
    std::string lastError_;
    int copies_ = 1;
    int horizontalOffset_ = 0;
    std::string textCommand_;
    int portCode_ = kDefaultPort;
};

} // namespace rozpisky

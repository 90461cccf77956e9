// Stand-in for the vendor's PrintCE library (libPrintCE.so): its ASCII driver opens the port that
// PrintCE.ini (beside the library, or the file PRINTCE_CONFIG names) gives for a port code, sends bytes
// unchanged and closes the port. Settings, read at every connect:
//   [Ports]   IR, COM1..COM12, FILE, NET = file:PATH (appended to), tcp:HOST:PORT (raw TCP) or a serial device
//             path; a bare value under FILE is a file path and under NET a HOST:PORT
//   [Options] Baud=N (serial speed, 0 keeps it)   Timeout=MS (TCP connect and send, default 5000)
#include "PrintCE.h"

#include "IniText.h"
#include "PrinterLink.h"
#include "SettingsPath.h"

#include <cstdio>
#include <cstring>

#define VENDOR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using rozpisky::devices::IniText;
using rozpisky::devices::PrinterLink;

PrinterLink port;
long sentBytes = 0;
long chosenBaud = -1; // set by ASCII_SetComPortParam; -1: take [Options] Baud

// The settings key of a port code; null for a code without a port.
const char* portKey(int32_t code) {
    static const char* const keys[] = {"IR",   "COM1", "COM2", "COM3", "COM4",  "COM5",  "COM6", "COM7",
                                       "COM8", "FILE", "NET",  "COM9", "COM10", "COM11", "COM12"};
    return code >= 0 && code < 15 ? keys[code] : nullptr;
}

int32_t send(const void* bytes, size_t count) {
    if (!port.write(bytes, count))
        return 0;
    sentBytes += static_cast<long>(count);
    return 1;
}

} // namespace

VENDOR_EXPORT int32_t ASCII_Init(void) {
    return 1;
}

VENDOR_EXPORT int32_t ASCII_UnInit(void) {
    port.close();
    return 1;
}

VENDOR_EXPORT int32_t ASCII_Connect(int32_t portCode, const char16_t* parameter) {
    port.close();
    sentBytes = 0;
    const char* key = portKey(portCode);
    char path[1024];
    IniText settings;
    if (!key ||
        !rozpisky::devices::settingsPath("PRINTCE_CONFIG", "PrintCE.ini", reinterpret_cast<const void*>(&ASCII_Connect),
                                         path, sizeof path) ||
        !settings.load(path))
        return 0;
    char target[1024];
    if (!settings.get("Ports", key, target, sizeof target) || target[0] == '\0')
        return 0;
    long timeoutMs = 5000;
    long baud = 0;
    settings.getInt("Options", "Timeout", &timeoutMs);
    settings.getInt("Options", "Baud", &baud);
    if (chosenBaud >= 0)
        baud = chosenBaud;
    // A value naming its kind ("file:PATH", "tcp:HOST:PORT") is opened as such on any port; a bare value is
    // a file for FILE, HOST:PORT for NET and a serial device for the others.
    bool named = std::strncmp(target, "file:", 5) == 0 || std::strncmp(target, "tcp:", 4) == 0;
    bool open = named             ? port.openDevice(target, baud, timeoutMs)
                : portCode == 9   ? port.openFile(target)
                : portCode == 10  ? port.openTcp(target, timeoutMs)
                                  : port.openSerial(target, baud);
    return open ? 1 : 0;
}

VENDOR_EXPORT int32_t ASCII_ConnectSilent(int32_t portCode, const char16_t* parameter) {
    return ASCII_Connect(portCode, parameter);
}

VENDOR_EXPORT int32_t ASCII_Disconnect(void) {
    port.close();
    return 1;
}

VENDOR_EXPORT int32_t ASCII_SendChar(uint8_t byte) {
    return send(&byte, 1);
}

VENDOR_EXPORT int32_t ASCII_SendString(const char16_t* text) {
    if (!text)
        return 0;
    char buffer[256];
    size_t used = 0;
    for (const char16_t* unit = text; *unit; ++unit) {
        buffer[used++] = *unit < 256 ? static_cast<char>(*unit) : '?';
        if (used == sizeof buffer) {
            if (!send(buffer, used))
                return 0;
            used = 0;
        }
    }
    return used == 0 ? (port.isOpen() ? 1 : 0) : send(buffer, used);
}

VENDOR_EXPORT int32_t ASCII_SendArray(const uint8_t* bytes, int32_t count) {
    if (count < 0 || (count > 0 && !bytes))
        return 0;
    return count == 0 ? (port.isOpen() ? 1 : 0) : send(bytes, static_cast<size_t>(count));
}

VENDOR_EXPORT int32_t ASCII_GetState(void) {
    return port.isOpen() ? 1 : 0;
}

VENDOR_EXPORT int32_t ASCII_GetSentBytes(void) {
    return static_cast<int32_t>(sentBytes);
}

VENDOR_EXPORT int32_t ASCII_GetVersion(void) {
    return 100;
}

// Only the speed is used; data bits, parity and stop bits stay as the device has them.
VENDOR_EXPORT int32_t ASCII_SetComPortParam(int32_t baud, int32_t, int32_t, int32_t) {
    switch (baud) {
    case 0:
    case 1200:
    case 2400:
    case 4800:
    case 9600:
    case 19200:
    case 38400:
    case 57600:
    case 115200:
    case 230400:
    case 460800:
    case 921600:
        chosenBaud = baud;
        return 1;
    default:
        return 0;
    }
}

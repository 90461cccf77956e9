// Stand-in for the Bluetooth printer vendor's library libBT_PrinterCore.so: the printer is whatever the
// settings file names (an RFCOMM serial device, a raw TCP printer port or a file), and calls answer with the
// vendor's status codes: 0 done, 1 unsuccessful, 5 not connected, 6 connected.
//
// Settings (BT_PrinterCore.ini beside the library, or the file BT_PRINTERCORE_CONFIG names), read at InitBT:
//   [Printer] Device=/dev/rfcomm0 | tcp:HOST:PORT | file:PATH   Baud=115200 (serial only, optional)
//             Timeout=5000 (ms, TCP connect and send)           Trace=PATH (one line per call, appended)
//   [Fail]    NAME=STATUS  makes the vendor function NAME do nothing and return STATUS,
//             NAME.FromCall=N  only from its N-th call after InitBT on (default 1).
#include "IniText.h"
#include "PrinterLink.h"
#include "SettingsPath.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// extern "C" with default visibility keeps the plain names, so the bridge's dlsym lookups by name
// find them.
#define VENDOR_EXPORT extern "C" __attribute__((visibility("default")))

using Word = intptr_t;

// GetPrinterEvent's record: six 32-bit words.
struct PrinterEvent {
    int32_t connection;  // 6 connected, 5 not connected
    int32_t lastStatus;  // status returned by the previous status call
    int32_t bytesSent;   // bytes sent by PrintText since InitBT (low 32 bits)
    int32_t printCalls;  // PrintText calls since InitBT
    int32_t reserved[2]; // zero
};
// Must equal the bridge's 24-byte BTP_PrinterEvent, which is copied from this record byte for
// byte.
static_assert(sizeof(PrinterEvent) == 24);

// GetConnectedPrinter's record, 92 bytes.
struct ConnectedPrinter {
    char device[80];    // the Device setting while connected (NUL-terminated, cut to fit), else empty
    int32_t connection; // 6 connected, 5 not connected
    int32_t bytesSent;  // as in PrinterEvent
    int32_t reserved;   // zero
};
// 80 bytes of name plus three 4-byte words; must equal the bridge's 92-byte BTP_ConnectedPrinter.
static_assert(sizeof(ConnectedPrinter) == 92);

namespace {

using rozpisky::devices::IniText;
using rozpisky::devices::PrinterLink;

// Each enumerator indexes both functionNames and calls, so its position must match its name there;
// functionCount sizes both arrays.
enum Function {
    fInitBT,
    fScanPrinters,
    fGetPrinterList,
    fGetPrinterCount,
    fWaitForPrinterEvent,
    fConnect,
    fDisconnect,
    fTestPrint,
    fPrintTextFile,
    fPrintBitmap,
    fClose,
    fSoftClose,
    fAssignFriendlyName,
    fConnectToDefault,
    fReset,
    fPrintText,
    fLineFeed,
    fAlign,
    fFontSize,
    fCut,
    fIdlePowerDown,
    fDeleteFriendlyName,
    fBarcode,
    fSetBaudRate,
    fGetFirmwareVersion,
    fByteTransfer,
    fInitPrinter,
    fAutoConnect,
    fGetConnectionStatus,
    fWakeUp,
    functionCount
};

// Each name is used both in the trace line and as the [Fail] key, and must be in the Function
// enum's order.
const char* const functionNames[functionCount] = {"InitBT",
                                                  "ScanPrinters",
                                                  "GetPrinterList",
                                                  "GetPrinterCount",
                                                  "WaitForPrinterEvent",
                                                  "Connect",
                                                  "Disconnect",
                                                  "TestPrint",
                                                  "PrintTextFile",
                                                  "PrintBitmap",
                                                  "Close",
                                                  "SoftClose",
                                                  "AssignFriendlyName",
                                                  "ConnectToDefault",
                                                  "Reset",
                                                  "PrintText",
                                                  "LineFeed",
                                                  "Align",
                                                  "FontSize",
                                                  "Cut",
                                                  "IdlePowerDown",
                                                  "DeleteFriendlyName",
                                                  "Barcode",
                                                  "SetBaudRate",
                                                  "GetFirmwareVersion",
                                                  "ByteTransfer",
                                                  "InitPrinter",
                                                  "AutoConnect",
                                                  "GetConnectionStatus",
                                                  "WakeUp"};

constexpr int32_t statusDone = 0;
constexpr int32_t statusUnsuccessful = 1;
constexpr int32_t statusNotConnected = 5;
constexpr int32_t statusConnected = 6;

// The whole state of the stand-in; process-wide like the vendor's.
IniText settings;
// Its open state is what all connection answers report.
PrinterLink printer;
// Set only by a successful InitBT; cleared at the start of InitBT and by Close.
bool initialised = false;
// The Device setting as read at InitBT, up to 511 characters.
char device[512];
// Per-function call counts since InitBT, compared with NAME.FromCall.
long calls[functionCount];
// Set by every traced call and by InitBT's early failure; GetPrinterEvent reports it.
int32_t lastStatus = statusDone;
// Kept in 64 bits; both records report only the low 32 bits.
int64_t bytesSent = 0;
int32_t printCalls = 0;
// Static storage so the pointer GetConnectedPrinter returns stays valid; each call overwrites it.
ConnectedPrinter connectedRecord;

// Reads the Trace path on every call and opens, appends and closes the file per line; with no
// Trace setting or a failed open nothing is written.
void trace(const char* line) {
    char path[1024];
    if (!settings.get("Printer", "Trace", path, sizeof path) || path[0] == '\0')
        return;
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    size_t length = strlen(line);
    ssize_t ignored = write(fd, line, length);
    (void)ignored;
    close(fd);
}

// Records the call, writes its trace line ("Name(arguments) -> status") and returns the status.
int32_t finish(Function f, const char* arguments, int32_t status) {
    lastStatus = status;
    char line[256];
    // Lines longer than 255 characters are cut by snprintf.
    snprintf(line, sizeof line, "%s(%s) -> %d\n", functionNames[f], arguments, static_cast<int>(status));
    trace(line);
    return status;
}

// Counts the call; true with the injected status when the settings script one for it.
bool injected(Function f, int32_t* status) {
    // The count rises before the settings are checked, so unscripted calls count too; with
    // PrintText=5 and PrintText.FromCall=3 the first two calls run normally and every later one
    // returns 5.
    ++calls[f];
    long scripted = 0;
    if (!settings.getInt("Fail", functionNames[f], &scripted))
        return false;
    char key[64];
    snprintf(key, sizeof key, "%s.FromCall", functionNames[f]);
    long fromCall = 1;
    // When FromCall is absent it stays 1, so injection starts at the first call.
    settings.getInt("Fail", key, &fromCall);
    if (calls[f] < fromCall)
        return false;
    *status = static_cast<int32_t>(scripted);
    return true;
}

// A vendor function this stand-in does not model: unsuccessful unless scripted otherwise.
int32_t notModelled(Function f, const char* arguments) {
    // Stays 1 unless injected overwrites it with the scripted status.
    int32_t status = statusUnsuccessful;
    injected(f, &status);
    return finish(f, arguments, status);
}

// Writes the values as comma-separated decimals, e.g. {3, -1} gives "3, -1".
const char* words(char* buffer, size_t size, int count, const Word* values) {
    buffer[0] = '\0';
    size_t used = 0;
    // snprintf returns the untruncated length, so once the text fills the buffer used reaches size
    // and the loop ends, leaving snprintf's terminating NUL in place.
    for (int i = 0; i < count && used < size; ++i) {
        int n = snprintf(buffer + used, size - used, i == 0 ? "%ld" : ", %ld", static_cast<long>(values[i]));
        if (n < 0)
            break;
        used += static_cast<size_t>(n);
    }
    return buffer;
}

} // namespace

VENDOR_EXPORT int32_t InitBT(void) {
    // Connection, counters and initialised state are cleared before the settings are read, so a
    // failed InitBT leaves nothing open and nothing initialised.
    printer.close();
    initialised = false;
    memset(calls, 0, sizeof calls);
    bytesSent = 0;
    printCalls = 0;
    char path[1024];
    // The settings file is found through the environment variable or the default name, anchored on
    // this library's own InitBT address.
    if (!rozpisky::devices::settingsPath("BT_PRINTERCORE_CONFIG", "BT_PrinterCore.ini",
                                         reinterpret_cast<const void*>(&InitBT), path, sizeof path) ||
        !settings.load(path))
        return lastStatus = statusUnsuccessful;
    int32_t status = statusDone;
    // Injection is checked only after the settings load, since the [Fail] section comes from them.
    if (injected(fInitBT, &status))
        return finish(fInitBT, "", status);
    // Without a non-empty Device setting, initialised stays false and every connect attempt fails.
    if (!settings.get("Printer", "Device", device, sizeof device) || device[0] == '\0')
        return finish(fInitBT, "", statusUnsuccessful);
    initialised = true;
    return finish(fInitBT, "", statusDone);
}

VENDOR_EXPORT int32_t WakeUp(void) {
    int32_t status = statusDone;
    if (!injected(fWakeUp, &status))
        status = initialised ? statusDone : statusUnsuccessful;
    return finish(fWakeUp, "", status);
}

VENDOR_EXPORT int32_t AutoConnect(Word flag) {
    char arguments[32];
    snprintf(arguments, sizeof arguments, "%ld", static_cast<long>(flag));
    int32_t status = statusDone;
    // An open connection answers 6 without reopening; flag only appears in the trace.
    if (!injected(fAutoConnect, &status)) {
        if (!initialised)
            status = statusUnsuccessful;
        else if (printer.isOpen())
            status = statusConnected;
        else {
            // Baud stays 0 and Timeout 5000 when the settings lack them, and both are passed to
            // openDevice as they are.
            long baud = 0;
            long timeoutMs = 5000;
            settings.getInt("Printer", "Baud", &baud);
            settings.getInt("Printer", "Timeout", &timeoutMs);
            status = printer.openDevice(device, baud, timeoutMs) ? statusConnected : statusUnsuccessful;
        }
    }
    return finish(fAutoConnect, arguments, status);
}

VENDOR_EXPORT int32_t PrintText(const void* bytes, Word count) {
    char arguments[48];
    snprintf(arguments, sizeof arguments, "%ld bytes", static_cast<long>(count));
    int32_t status = statusDone;
    if (!injected(fPrintText, &status)) {
        // Every non-injected call counts, even one that fails below.
        ++printCalls;
        if (!printer.isOpen())
            status = statusNotConnected;
        else if (count < 0 || (count > 0 && !bytes))
            status = statusUnsuccessful;
        else if (!printer.write(bytes, static_cast<size_t>(count)))
            status = statusNotConnected; // the connection broke and is closed
        else
            bytesSent += count;
    }
    return finish(fPrintText, arguments, status);
}

VENDOR_EXPORT int32_t GetConnectionStatus(void) {
    int32_t status = statusDone;
    if (!injected(fGetConnectionStatus, &status))
        status = printer.isOpen() ? statusConnected : statusNotConnected;
    return finish(fGetConnectionStatus, "", status);
}

VENDOR_EXPORT int32_t Disconnect(void) {
    int32_t status = statusDone;
    if (!injected(fDisconnect, &status)) {
        // Reports 5 when nothing was open, and closes the link either way.
        status = printer.isOpen() ? statusDone : statusNotConnected;
        printer.close();
    }
    return finish(fDisconnect, "", status);
}

VENDOR_EXPORT int32_t Close(void) {
    int32_t status = statusDone;
    // Counters and settings are kept; a new InitBT is needed before AutoConnect works again.
    if (!injected(fClose, &status)) {
        printer.close();
        initialised = false;
    }
    return finish(fClose, "", status);
}

// Not counted, traced or injectable, and lastStatus is left unchanged; a null record gives 1.
VENDOR_EXPORT int32_t GetPrinterEvent(PrinterEvent* record) {
    if (!record)
        return statusUnsuccessful;
    memset(record, 0, sizeof *record);
    record->connection = printer.isOpen() ? statusConnected : statusNotConnected;
    record->lastStatus = lastStatus;
    record->bytesSent = static_cast<int32_t>(bytesSent);
    record->printCalls = printCalls;
    return statusDone;
}

VENDOR_EXPORT const ConnectedPrinter* GetConnectedPrinter(void) {
    memset(&connectedRecord, 0, sizeof connectedRecord);
    connectedRecord.connection = printer.isOpen() ? statusConnected : statusNotConnected;
    if (printer.isOpen()) {
        // The copy is capped at 79 bytes, so byte 79 stays zero from the memset and the name is
        // always NUL-terminated.
        size_t length = strnlen(device, sizeof connectedRecord.device - 1);
        memcpy(connectedRecord.device, device, length);
    }
    connectedRecord.bytesSent = static_cast<int32_t>(bytesSent);
    return &connectedRecord;
}

// f##name pastes the enumerator, so each macro argument must match an enum suffix exactly.
#define NOT_MODELLED_0(name)                                                                                           \
    VENDOR_EXPORT int32_t name(void) {                                                                                 \
        return notModelled(f##name, "");                                                                               \
    }

// These twelve answer 1 unless scripted; InitPrinter is among them, so the bridge's
// BTP_PrinterInitialize gets 1 unless [Fail] sets InitPrinter.
NOT_MODELLED_0(ScanPrinters)
NOT_MODELLED_0(GetPrinterList)
NOT_MODELLED_0(GetPrinterCount)
NOT_MODELLED_0(WaitForPrinterEvent)
NOT_MODELLED_0(TestPrint)
NOT_MODELLED_0(SoftClose)
NOT_MODELLED_0(ConnectToDefault)
NOT_MODELLED_0(Reset)
NOT_MODELLED_0(LineFeed)
NOT_MODELLED_0(IdlePowerDown)
NOT_MODELLED_0(GetFirmwareVersion)
NOT_MODELLED_0(InitPrinter)

#define ONE_WORD(name)                                                                                                 \
    VENDOR_EXPORT int32_t name(Word a) {                                                                               \
        const Word values[] = {a};                                                                                     \
        char text[96];                                                                                                 \
        return notModelled(f##name, words(text, sizeof text, 1, values));                                              \
    }
ONE_WORD(Connect)
ONE_WORD(PrintTextFile)
ONE_WORD(PrintBitmap)
ONE_WORD(Align)
ONE_WORD(FontSize)
ONE_WORD(Cut)
ONE_WORD(DeleteFriendlyName)
ONE_WORD(SetBaudRate)

VENDOR_EXPORT int32_t ByteTransfer(Word a, Word b) {
    // Each %ld takes at most 20 characters, so even four words with separators (86 characters) fit
    // in 96 bytes.
    const Word values[] = {a, b};
    char text[96];
    return notModelled(fByteTransfer, words(text, sizeof text, 2, values));
}

VENDOR_EXPORT int32_t Barcode(Word a, Word b, Word c) {
    const Word values[] = {a, b, c};
    char text[96];
    return notModelled(fBarcode, words(text, sizeof text, 3, values));
}

// Four arguments traced as words; like the others it only counts, traces and answers 1 unless
// scripted.
VENDOR_EXPORT int32_t AssignFriendlyName(Word a, Word b, Word c, Word d) {
    const Word values[] = {a, b, c, d};
    char text[96];
    return notModelled(fAssignFriendlyName, words(text, sizeof text, 4, values));
}

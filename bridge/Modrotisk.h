// The exports of libModrotisk.so: 32 C functions that forward to the Bluetooth printer vendor's library
// libBT_PrinterCore.so, loaded from the directory that holds libModrotisk.so.
//
// Every argument is one machine word (32 bits on the handheld the interface comes from, pointer-sized here so
// that arguments the vendor reads as pointers pass unchanged); every status result is the vendor's 32-bit
// status code, passed through unchanged. When the vendor library is not loaded (BTP_Initialize or
// BTP_PrinterInitialize not called, or the load failed) or lacks the function, an export calls nothing and
// returns 1, and the two record exports return a zero-filled record.
#pragma once

#include <cstdint>

#if defined(MODROTISK_BUILD)
#define BTP_API extern "C" __attribute__((visibility("default")))
#else
#define BTP_API extern "C"
#endif

using BTP_Word = intptr_t;

// The vendor's printer event record (layout is the vendor's): six 32-bit words.
struct BTP_PrinterEvent {
    int32_t words[6];
};
static_assert(sizeof(BTP_PrinterEvent) == 24);

// The vendor's connected-printer record (layout is the vendor's): 92 bytes.
struct BTP_ConnectedPrinter {
    unsigned char bytes[92];
};
static_assert(sizeof(BTP_ConnectedPrinter) == 92);

// Loads the vendor library (every call loads it again and keeps the new handle), then InitBT.
BTP_API int32_t BTP_Initialize(void);
BTP_API int32_t BTP_ScanPrinters(void);
BTP_API int32_t BTP_GetPrinterList(void);
BTP_API int32_t BTP_GetPrinterCount(void);
BTP_API int32_t BTP_WaitForPrinterEvent(void);
BTP_API int32_t BTP_Connect(BTP_Word a);
BTP_API int32_t BTP_Disconnect(void);
BTP_API int32_t BTP_TestPrint(void);
BTP_API int32_t BTP_PrintTextFile(BTP_Word a);
BTP_API int32_t BTP_PrintBitmap(BTP_Word a);
BTP_API int32_t BTP_Close(void);
BTP_API int32_t BTP_SoftClose(void);
// Forwards to the vendor's AssignFriendlyName (the export's name has no "d").
BTP_API int32_t BTP_AssignFrienlyName(BTP_Word a, BTP_Word b, BTP_Word c, BTP_Word d);
BTP_API int32_t BTP_ConnectToDefault(void);
BTP_API int32_t BTP_Reset(void);
// Prints `count` bytes at `bytes` (owned by the caller for the duration of the call).
BTP_API int32_t BTP_PrintText(const void* bytes, BTP_Word count);
BTP_API int32_t BTP_LineFeed(void);
BTP_API int32_t BTP_Align(BTP_Word a);
BTP_API int32_t BTP_FontSize(BTP_Word a);
BTP_API int32_t BTP_Cut(BTP_Word a);
BTP_API int32_t BTP_IdlePowerDown(void);
BTP_API int32_t BTP_DeleteFriendlyName(BTP_Word a);
// Forwards to the vendor's Barcode.
BTP_API int32_t BTP_PrintBarcode(BTP_Word a, BTP_Word b, BTP_Word c);
BTP_API int32_t BTP_SetBaudRate(BTP_Word baud);
BTP_API int32_t BTP_GetFirmwareVersion(void);
BTP_API int32_t BTP_ByteTransfer(BTP_Word a, BTP_Word b);
// The vendor's GetPrinterEvent(BTP_PrinterEvent*) fills a local record, which is returned.
BTP_API BTP_PrinterEvent BTP_GetPrinterEvent(void);
// Loads the vendor library like BTP_Initialize, then InitPrinter.
BTP_API int32_t BTP_PrinterInitialize(void);
BTP_API int32_t BTP_AutoConnect(BTP_Word flag);
// The vendor's GetConnectedPrinter() returns a pointer to its record; a copy is returned.
BTP_API BTP_ConnectedPrinter BTP_GetConnectedPrinter(void);
BTP_API int32_t BTP_GetConnectionStatus(void);
BTP_API int32_t BTP_WakeUp(void);

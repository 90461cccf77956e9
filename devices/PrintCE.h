// The functions of the PrintCE stand-in libPrintCE.so as its callers bind them by name (C names, C ABI).
// Status results: 1 done, 0 failed.
#pragma once

#include <cstdint>

extern "C" {
// Starts the driver. Always 1.
typedef int32_t (*ASCII_Init_fn)(void);
// Ends the use of the driver; closes an open port. Always 1.
typedef int32_t (*ASCII_UnInit_fn)(void);
// Sends one byte (the low 8 bits of `character`).
typedef int32_t (*ASCII_SendChar_fn)(int32_t character);
// Sends a NUL-terminated UTF-16 text; code units above 255 are sent as '?'.
typedef int32_t (*ASCII_SendString_fn)(const char16_t* text);
// Sends `count` bytes unchanged.
typedef int32_t (*ASCII_SendArray_fn)(const void* bytes, int32_t count);
// Opens the port of `portCode` (0 IR, 1-8 COM1-COM8, 9 FILE, 10 NET, 11-14 COM9-COM12) as PrintCE.ini
// names it; `parameter` (UTF-16, may be empty or null) is not used. 1 when the port is open.
typedef int32_t (*ASCII_Connect_fn)(int32_t portCode, const char16_t* parameter);
// As ASCII_Connect.
typedef int32_t (*ASCII_ConnectSilent_fn)(int32_t portCode, const char16_t* parameter);
// Closes the port. Always 1.
typedef int32_t (*ASCII_Disconnect_fn)(void);
// 1 while a port is open, else 0.
typedef int32_t (*ASCII_GetState_fn)(void);
// Bytes sent since the port was opened.
typedef int32_t (*ASCII_GetSentBytes_fn)(void);
// The stand-in's version, 100.
typedef int32_t (*ASCII_GetVersion_fn)(void);
// Sets the speed of serial ports opened afterwards (0: keep the device's speed). 1 for a supported speed.
typedef int32_t (*ASCII_SetComPortParam_fn)(int32_t baud);
}

/* The C interface of the Zebra printing library PrintCE (libPrintCE.so): the 12 ASCII driver entries that
 * TPrintCE binds by name with dlsym. The library and every program that loads it follow these declarations.
 *
 * Conventions:
 * - Every entry uses the C calling convention and 32-bit integer arguments and results.
 * - Texts of the UTF-16 entries are NUL-terminated arrays of UTF-16 code units (`char16_t`; the handheld's
 *   wide strings). The caller owns them; the library reads them only during the call.
 * - Byte arrays are passed as a pointer and a byte count; they need not be NUL-terminated and may hold any
 *   byte, NUL included.
 * - The application calls only ASCII_Connect, ASCII_SendArray, ASCII_SendString, ASCII_Disconnect and
 *   ASCII_UnInit; it relies on ASCII_Connect returning 1 for an open port and on the bytes it sends reaching
 *   the printer unchanged. The other entries are declared so that the library is complete.
 */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

/* Port codes of ASCII_Connect: 0 infrared, 1..8 COM1..COM8, 9 a file, 10 the network, 11..14 COM9..COM12;
 * 6 is also the code of every port name the application does not know. */

/* Starts the driver; 1 on success. */
int32_t ASCII_Init(void);
/* Ends the use of the driver (also when no port was opened); 1 on success. */
int32_t ASCII_UnInit(void);
/* Sends one byte to the open port; 1 on success. */
int32_t ASCII_SendChar(uint8_t byte);
/* Sends a NUL-terminated UTF-16 text to the open port, each code unit as one byte (the texts are ASCII);
 * 1 on success. */
int32_t ASCII_SendString(const char16_t* text);
/* Sends `count` bytes to the open port unchanged; 1 on success. */
int32_t ASCII_SendArray(const uint8_t* bytes, int32_t count);
/* Opens the port `port` (port codes above); `parameter` is a NUL-terminated UTF-16 connection parameter (the
 * application passes an empty text). Returns 1 when the port is open, any other value when it is not. */
int32_t ASCII_Connect(int32_t port, const char16_t* parameter);
/* As ASCII_Connect, without any message of the library's own. */
int32_t ASCII_ConnectSilent(int32_t port, const char16_t* parameter);
/* Closes the open port; 1 on success. */
int32_t ASCII_Disconnect(void);
/* 1 while a port is open, 0 otherwise. */
int32_t ASCII_GetState(void);
/* Number of bytes sent since the port was opened. */
int32_t ASCII_GetSentBytes(void);
/* Version of the library, major * 100 + minor. */
int32_t ASCII_GetVersion(void);
/* Serial settings for the COM ports: baud rate, data bits (7 or 8), parity (0 none, 1 odd, 2 even),
 * stop bits (1 or 2); 1 on success. */
int32_t ASCII_SetComPortParam(int32_t baudRate, int32_t dataBits, int32_t parity, int32_t stopBits);

/* Pointer types of the entries, for binding them by name. */
typedef int32_t (*ASCII_Init_t)(void);
typedef int32_t (*ASCII_UnInit_t)(void);
typedef int32_t (*ASCII_SendChar_t)(uint8_t);
typedef int32_t (*ASCII_SendString_t)(const char16_t*);
typedef int32_t (*ASCII_SendArray_t)(const uint8_t*, int32_t);
typedef int32_t (*ASCII_Connect_t)(int32_t, const char16_t*);
typedef int32_t (*ASCII_ConnectSilent_t)(int32_t, const char16_t*);
typedef int32_t (*ASCII_Disconnect_t)(void);
typedef int32_t (*ASCII_GetState_t)(void);
typedef int32_t (*ASCII_GetSentBytes_t)(void);
typedef int32_t (*ASCII_GetVersion_t)(void);
typedef int32_t (*ASCII_SetComPortParam_t)(int32_t, int32_t, int32_t, int32_t);

#ifdef __cplusplus
}
#endif

/* A stand-in PrintCE library for the tests: records every call, with the bytes it was given, in the file named
 * by FAKE_PRINTCE_LOG. ASCII_Connect returns the number in FAKE_PRINTCE_CONNECT_RESULT (1 when unset).
 *
 * Record layout: "<entry name> <integer argument> <payload size>\n" followed by the payload bytes and "\n".
 * The integer is the port of the connect entries, the byte count of ASCII_SendArray, else 0. The payload is the
 * bytes of ASCII_SendArray, the UTF-16 text of ASCII_SendString or the connection parameter, one byte per code
 * unit ('?' for a unit above 255), or the byte of ASCII_SendChar.
 * Built with FAKE_PRINTCE_WITHOUT_SEND_STRING it lacks ASCII_SendString, like an incomplete library. */
#include "printing/PrintCEApi.h"

#include <stdio.h>
#include <stdlib.h>

static void record(const char* name, long argument, const void* payload, size_t size) {
    const char* path = getenv("FAKE_PRINTCE_LOG");
    if (path == NULL)
        return;
    FILE* file = fopen(path, "ab");
    if (file == NULL)
        return;
    fprintf(file, "%s %ld %zu\n", name, argument, size);
    if (size > 0)
        fwrite(payload, 1, size, file);
    fputc('\n', file);
    fclose(file);
}

static void record_text(const char* name, long argument, const char16_t* text) {
    size_t length = 0;
    while (text != NULL && text[length] != 0)
        ++length;
    char* bytes = malloc(length + 1);
    if (bytes == NULL)
        return;
    for (size_t i = 0; i < length; ++i)
        bytes[i] = text[i] <= 255 ? (char)text[i] : '?';
    record(name, argument, bytes, length);
    free(bytes);
}

int32_t ASCII_Init(void) {
    record("ASCII_Init", 0, NULL, 0);
    return 1;
}

int32_t ASCII_UnInit(void) {
    record("ASCII_UnInit", 0, NULL, 0);
    return 1;
}

int32_t ASCII_SendChar(uint8_t byte) {
    record("ASCII_SendChar", 0, &byte, 1);
    return 1;
}

#ifndef FAKE_PRINTCE_WITHOUT_SEND_STRING
int32_t ASCII_SendString(const char16_t* text) {
    record_text("ASCII_SendString", 0, text);
    return 1;
}
#endif

int32_t ASCII_SendArray(const uint8_t* bytes, int32_t count) {
    record("ASCII_SendArray", count, bytes, count > 0 ? (size_t)count : 0);
    return 1;
}

static int32_t connect_result(void) {
    const char* value = getenv("FAKE_PRINTCE_CONNECT_RESULT");
    return value != NULL ? (int32_t)atoi(value) : 1;
}

int32_t ASCII_Connect(int32_t port, const char16_t* parameter) {
    record_text("ASCII_Connect", port, parameter);
    return connect_result();
}

int32_t ASCII_ConnectSilent(int32_t port, const char16_t* parameter) {
    record_text("ASCII_ConnectSilent", port, parameter);
    return connect_result();
}

int32_t ASCII_Disconnect(void) {
    record("ASCII_Disconnect", 0, NULL, 0);
    return 1;
}

int32_t ASCII_GetState(void) {
    record("ASCII_GetState", 0, NULL, 0);
    return 0;
}

int32_t ASCII_GetSentBytes(void) {
    record("ASCII_GetSentBytes", 0, NULL, 0);
    return 0;
}

int32_t ASCII_GetVersion(void) {
    record("ASCII_GetVersion", 0, NULL, 0);
    return 100;
}

int32_t ASCII_SetComPortParam(int32_t baudRate, int32_t dataBits, int32_t parity, int32_t stopBits) {
    record("ASCII_SetComPortParam", baudRate, NULL, 0);
    return 1;
}

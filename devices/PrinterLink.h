// One open connection to a printer as the stand-in libraries see it: a serial device (an RFCOMM Bluetooth
// port or a cable), a raw TCP printer port or a file that receives the bytes. libc only.
#pragma once

#include <cstddef>

namespace rozpisky::devices {

class PrinterLink {
public:
    PrinterLink() = default;
    ~PrinterLink() { close(); }
    PrinterLink(const PrinterLink&) = delete;
    PrinterLink& operator=(const PrinterLink&) = delete;

    // Opens a device text: "tcp:HOST:PORT", "file:PATH" or the path of a serial device. False when it cannot
    // be opened (the link stays closed). `baud` 0 keeps the serial device's speed; `timeoutMs` bounds the TCP
    // connect and every send.
    bool openDevice(const char* device, long baud, long timeoutMs);
    // Appends to a file, creating it.
    bool openFile(const char* path);
    // Connects to "HOST:PORT" ("[v6address]:PORT" also accepted).
    bool openTcp(const char* hostPort, long timeoutMs);
    // Opens a serial device; a terminal is switched to raw 8-bit mode (no translation of CR or LF).
    bool openSerial(const char* path, long baud);

    // Sends all `count` bytes; false when any could not be sent (the link is then closed).
    bool write(const void* bytes, size_t count);
    void close();
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    bool socket_ = false;
};

} // namespace rozpisky::devices

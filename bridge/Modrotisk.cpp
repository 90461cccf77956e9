// The bridge between the application and the printer vendor's library: each export looks up the vendor
// function by name at every call and forwards its arguments and result unchanged.
#include "Modrotisk.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace {

// Returned by forward whenever the vendor function cannot be called.
constexpr int32_t statusUnsuccessful = 1;

// The vendor library handle: process-wide, replaced by every load, never unloaded here.
std::atomic<void*> vendor{nullptr};

void loadVendor() {
    void* handle = nullptr;
    Dl_info self{};
    if (dladdr(reinterpret_cast<const void*>(&BTP_Initialize), &self) != 0 && self.dli_fname) {
        const char* slash = strrchr(self.dli_fname, '/');
        char path[4096];
        // %.* copies the directory part up to the last slash: for "/opt/app/lib/libModrotisk.so"
        // the length is 12, giving "/opt/app/lib/libBT_PrinterCore.so".
        int n = slash ? snprintf(path, sizeof path, "%.*s/libBT_PrinterCore.so",
                                 static_cast<int>(slash - self.dli_fname), self.dli_fname)
                      : snprintf(path, sizeof path, "./libBT_PrinterCore.so");
        // A negative n or one of 4096 or more means the path was cut, and the handle stays null.
        if (n > 0 && static_cast<size_t>(n) < sizeof path)
            handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    }
    // A null handle is stored too, so a failed reload makes every later export return 1 until a
    // load succeeds.
    vendor.store(handle);
}

// The vendor function `name`, or null when the library is not loaded or lacks it.
template <class Function> Function lookup(const char* name) {
    // dlsym runs on every call; nothing is cached besides the handle.
    void* handle = vendor.load();
    return handle ? reinterpret_cast<Function>(dlsym(handle, name)) : nullptr;
}

// Calls the vendor's int32_t name(args...) and returns its status; 1 when it cannot be called.
template <class... Args> int32_t forward(const char* name, Args... args) {
    // The vendor signature is taken from the argument types: BTP_Connect's intptr_t gives
    // int32_t(*)(intptr_t), and BTP_PrintText's gives int32_t(*)(const void*, intptr_t).
    auto function = lookup<int32_t (*)(Args...)>(name);
    return function ? function(args...) : statusUnsuccessful;
}

} // namespace

// Each call reloads the library before InitBT, so InitBT always runs against the freshly stored
// handle.
BTP_API int32_t BTP_Initialize(void) {
    loadVendor();
    return forward("InitBT");
}
BTP_API int32_t BTP_ScanPrinters(void) {
    return forward("ScanPrinters");
}
BTP_API int32_t BTP_GetPrinterList(void) {
    return forward("GetPrinterList");
}
BTP_API int32_t BTP_GetPrinterCount(void) {
    return forward("GetPrinterCount");
}
BTP_API int32_t BTP_WaitForPrinterEvent(void) {
    return forward("WaitForPrinterEvent");
}
BTP_API int32_t BTP_Connect(BTP_Word a) {
    return forward("Connect", a);
}
BTP_API int32_t BTP_Disconnect(void) {
    return forward("Disconnect");
}
BTP_API int32_t BTP_TestPrint(void) {
    return forward("TestPrint");
}
BTP_API int32_t BTP_PrintTextFile(BTP_Word a) {
    return forward("PrintTextFile", a);
}
BTP_API int32_t BTP_PrintBitmap(BTP_Word a) {
    return forward("PrintBitmap", a);
}
BTP_API int32_t BTP_Close(void) {
    return forward("Close");
}
BTP_API int32_t BTP_SoftClose(void) {
    return forward("SoftClose");
}
BTP_API int32_t BTP_AssignFrienlyName(BTP_Word a, BTP_Word b, BTP_Word c, BTP_Word d) {
    return forward("AssignFriendlyName", a, b, c, d);
}
BTP_API int32_t BTP_ConnectToDefault(void) {
    return forward("ConnectToDefault");
}
BTP_API int32_t BTP_Reset(void) {
    return forward("Reset");
}
BTP_API int32_t BTP_PrintText(const void* bytes, BTP_Word count) {
    return forward("PrintText", bytes, count);
}
BTP_API int32_t BTP_LineFeed(void) {
    return forward("LineFeed");
}
BTP_API int32_t BTP_Align(BTP_Word a) {
    return forward("Align", a);
}
BTP_API int32_t BTP_FontSize(BTP_Word a) {
    return forward("FontSize", a);
}
BTP_API int32_t BTP_Cut(BTP_Word a) {
    return forward("Cut", a);
}
BTP_API int32_t BTP_IdlePowerDown(void) {
    return forward("IdlePowerDown");
}
BTP_API int32_t BTP_DeleteFriendlyName(BTP_Word a) {
    return forward("DeleteFriendlyName", a);
}
BTP_API int32_t BTP_PrintBarcode(BTP_Word a, BTP_Word b, BTP_Word c) {
    // The export's name and the vendor's name differ; the vendor name is looked up.
    return forward("Barcode", a, b, c);
}
BTP_API int32_t BTP_SetBaudRate(BTP_Word baud) {
    return forward("SetBaudRate", baud);
}
BTP_API int32_t BTP_GetFirmwareVersion(void) {
    return forward("GetFirmwareVersion");
}
BTP_API int32_t BTP_ByteTransfer(BTP_Word a, BTP_Word b) {
    return forward("ByteTransfer", a, b);
}

BTP_API BTP_PrinterEvent BTP_GetPrinterEvent(void) {
    // Starts zero-filled, which is what is returned when the vendor function is missing; the
    // vendor's status result is discarded.
    BTP_PrinterEvent result{};
    if (auto function = lookup<int32_t (*)(BTP_PrinterEvent*)>("GetPrinterEvent")) {
        // The vendor writes into this local record, which is then copied into the result.
        BTP_PrinterEvent local{};
        function(&local);
        memcpy(&result, &local, sizeof result);
    }
    return result;
}

// Reloads the library like BTP_Initialize, then calls InitPrinter instead of InitBT.
BTP_API int32_t BTP_PrinterInitialize(void) {
    loadVendor();
    return forward("InitPrinter");
}
BTP_API int32_t BTP_AutoConnect(BTP_Word flag) {
    return forward("AutoConnect", flag);
}

BTP_API BTP_ConnectedPrinter BTP_GetConnectedPrinter(void) {
    BTP_ConnectedPrinter result{};
    // A null pointer from the vendor leaves the zero-filled record.
    if (auto function = lookup<const BTP_ConnectedPrinter* (*)()>("GetConnectedPrinter")) {
        if (const BTP_ConnectedPrinter* record = function())
            memcpy(&result, record, sizeof result);
    }
    return result;
}

BTP_API int32_t BTP_GetConnectionStatus(void) {
    return forward("GetConnectionStatus");
}
BTP_API int32_t BTP_WakeUp(void) {
    return forward("WakeUp");
}

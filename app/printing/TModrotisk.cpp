// Binds the bridge library's exports by name and forwards calls to them.
#include "printing/TModrotisk.h"

namespace rozpisky {

namespace {

// The enumerators index both entries_ and ExportNames(), so their order must match the name list
// exactly. The 32 enumerators fill ExportCount.
enum Export : std::size_t {
    eInitialize,
    eScanPrinters,
    eGetPrinterList,
    eGetPrinterCount,
    eWaitForPrinterEvent,
    eConnect,
    eDisconnect,
    eTestPrint,
    ePrintTextFile,
    ePrintBitmap,
    eClose,
    eSoftClose,
    eAssignFrienlyName,
    eConnectToDefault,
    eReset,
    ePrintText,
    eLineFeed,
    eAlign,
    eFontSize,
    eCut,
    eIdlePowerDown,
    eDeleteFriendlyName,
    ePrintBarcode,
    eSetBaudRate,
    eGetFirmwareVersion,
    eByteTransfer,
    eGetPrinterEvent,
    ePrinterInitialize,
    eAutoConnect,
    eGetConnectedPrinter,
    eGetConnectionStatus,
    eWakeUp
};

// This is the status every forwarding method returns when its export is not bound.
constexpr int32_t statusUnsuccessful = 1;

} // namespace

const std::array<const char*, TModrotisk::ExportCount>& TModrotisk::ExportNames() {
    // A function-local static built once on first use. The position of each name is the index its
    // Export enumerator gives.
    static const std::array<const char*, ExportCount> names = {"BTP_Initialize",
                                                               "BTP_ScanPrinters",
                                                               "BTP_GetPrinterList",
                                                               "BTP_GetPrinterCount",
                                                               "BTP_WaitForPrinterEvent",
                                                               "BTP_Connect",
                                                               "BTP_Disconnect",
                                                               "BTP_TestPrint",
                                                               "BTP_PrintTextFile",
                                                               "BTP_PrintBitmap",
                                                               "BTP_Close",
                                                               "BTP_SoftClose",
                                                               "BTP_AssignFrienlyName",
                                                               "BTP_ConnectToDefault",
                                                               "BTP_Reset",
                                                               "BTP_PrintText",
                                                               "BTP_LineFeed",
                                                               "BTP_Align",
                                                               "BTP_FontSize",
                                                               "BTP_Cut",
                                                               "BTP_IdlePowerDown",
                                                               "BTP_DeleteFriendlyName",
                                                               "BTP_PrintBarcode",
                                                               "BTP_SetBaudRate",
                                                               "BTP_GetFirmwareVersion",
                                                               "BTP_ByteTransfer",
                                                               "BTP_GetPrinterEvent",
                                                               "BTP_PrinterInitialize",
                                                               "BTP_AutoConnect",
                                                               "BTP_GetConnectedPrinter",
                                                               "BTP_GetConnectionStatus",
                                                               "BTP_WakeUp"};
    return names;
}

// path_ is declared before library_, so it is already constructed when library_ is built from it.
// Swapping the two declarations would hand library_ an unconstructed path.
TModrotisk::TModrotisk(const std::filesystem::path& directory) : path_(directory / LibraryFile), library_(path_) {
    if (library_.loaded()) {
        // Every export is looked up, not just those up to the first missing one, so missing_ lists
        // all absent names.
        for (std::size_t i = 0; i < ExportCount; ++i) {
            entries_[i] = library_.symbol(ExportNames()[i]);
            if (!entries_[i])
                missing_.emplace_back(ExportNames()[i]);
        }
    } else {
        // The loader's text is kept only when the file itself failed to load, and missing_ then
        // stays empty.
        loaderError_ = library_.error();
    }
    // Binding is all or nothing: one missing export unloads the library even though the file
    // loaded, and every entry is cleared. No call then reaches a partly bound library, and each
    // forwarding method returns status 1.
    if (!library_.loaded() || !missing_.empty()) {
        entries_.fill(nullptr);
        library_.unload();
        loadError_ = "Nenalezena DLL knihovna " + path_.string() + ", nebo její součást.";
    }
}

// Swapping with an empty string hands the text out and clears it, so a second call returns empty.
std::string TModrotisk::ChybaNacteni() {
    std::string text;
    text.swap(loadError_);
    return text;
}

// The function pointer type is built from the argument types deduced at the call site, so each
// forwarding method fixes the signature by the types it passes. PrintText passes a const void* and
// a Word; AutoConnect passes one Word. A null entry returns 1 without calling anything.
template <class... Args> int32_t TModrotisk::call(std::size_t index, Args... args) {
    auto function = reinterpret_cast<int32_t (*)(Args...)>(entries_[index]);
    return function ? function(args...) : statusUnsuccessful;
}

// Every method below passes its Export index and its arguments to call unchanged.
int32_t TModrotisk::Initialize() {
    return call(eInitialize);
}
int32_t TModrotisk::ScanPrinters() {
    return call(eScanPrinters);
}
int32_t TModrotisk::GetPrinterList() {
    return call(eGetPrinterList);
}
int32_t TModrotisk::GetPrinterCount() {
    return call(eGetPrinterCount);
}
int32_t TModrotisk::WaitForPrinterEvent() {
    return call(eWaitForPrinterEvent);
}
int32_t TModrotisk::Connect(Word a) {
    return call(eConnect, a);
}
int32_t TModrotisk::Disconnect() {
    return call(eDisconnect);
}
int32_t TModrotisk::TestPrint() {
    return call(eTestPrint);
}
int32_t TModrotisk::PrintTextFile(Word a) {
    return call(ePrintTextFile, a);
}
int32_t TModrotisk::PrintBitmap(Word a) {
    return call(ePrintBitmap, a);
}
int32_t TModrotisk::Close() {
    return call(eClose);
}
int32_t TModrotisk::SoftClose() {
    return call(eSoftClose);
}
int32_t TModrotisk::AssignFrienlyName(Word a, Word b, Word c, Word d) {
    return call(eAssignFrienlyName, a, b, c, d);
}
int32_t TModrotisk::ConnectToDefault() {
    return call(eConnectToDefault);
}
int32_t TModrotisk::Reset() {
    return call(eReset);
}
int32_t TModrotisk::PrintText(const char* bytes, int32_t length) {
    // The pointer goes through as a const void* and the length is widened to a pointer-sized Word,
    // so the export is called with exactly those two types.
    return call(ePrintText, static_cast<const void*>(bytes), static_cast<Word>(length));
}
int32_t TModrotisk::LineFeed() {
    return call(eLineFeed);
}
int32_t TModrotisk::Align(Word a) {
    return call(eAlign, a);
}
int32_t TModrotisk::FontSize(Word a) {
    return call(eFontSize, a);
}
int32_t TModrotisk::Cut(Word a) {
    return call(eCut, a);
}
int32_t TModrotisk::IdlePowerDown() {
    return call(eIdlePowerDown);
}
int32_t TModrotisk::DeleteFriendlyName(Word a) {
    return call(eDeleteFriendlyName, a);
}
int32_t TModrotisk::PrintBarcode(Word a, Word b, Word c) {
    return call(ePrintBarcode, a, b, c);
}
int32_t TModrotisk::SetBaudRate(Word baud) {
    return call(eSetBaudRate, baud);
}
int32_t TModrotisk::GetFirmwareVersion() {
    return call(eGetFirmwareVersion);
}
int32_t TModrotisk::ByteTransfer(Word a, Word b) {
    return call(eByteTransfer, a, b);
}
int32_t TModrotisk::PrinterInitialize() {
    return call(ePrinterInitialize);
}
int32_t TModrotisk::AutoConnect(uint8_t flag) {
    // The one-byte flag is widened to a Word, so it travels as a full argument word like the
    // others.
    return call(eAutoConnect, static_cast<Word>(flag));
}
int32_t TModrotisk::GetConnectionStatus() {
    return call(eGetConnectionStatus);
}
int32_t TModrotisk::WakeUp() {
    return call(eWakeUp);
}

TModrotisk::PrinterEvent TModrotisk::GetPrinterEvent() {
    // Record-returning exports bypass call, whose result type is int32_t. A null entry gives a
    // value-initialized, zero-filled record.
    auto function = reinterpret_cast<PrinterEvent (*)()>(entries_[eGetPrinterEvent]);
    return function ? function() : PrinterEvent{};
}

TModrotisk::ConnectedPrinter TModrotisk::GetConnectedPrinter() {
    auto function = reinterpret_cast<ConnectedPrinter (*)()>(entries_[eGetConnectedPrinter]);
    return function ? function() : ConnectedPrinter{};
}

} // namespace rozpisky

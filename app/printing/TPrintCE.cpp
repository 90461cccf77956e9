// TPrintCE: the Zebra printing library PrintCE loaded at run time, and one CPCL job sent through its driver.
#include "printing/TPrintCE.h"

#include "printing/ZebraJob.h"

#include <dlfcn.h>

namespace rozpisky {

namespace {

// dlsym yields null for an absent symbol, so that entry stays null.
template <typename Entry> void Bind(void* handle, const char* name, Entry& entry) {
    entry = reinterpret_cast<Entry>(dlsym(handle, name));
}

// Each byte is zero-extended through unsigned char, so bytes above 0x7F become U+0080 to U+00FF
// instead of sign-extended values: 0xE9 becomes 0x00E9.
std::u16string Widen(std::string_view ascii) {
    std::u16string wide;
    wide.reserve(ascii.size());
    for (char c : ascii)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

} // namespace

TPrintCE::TPrintCE(const std::filesystem::path& libraryPath) {
    // RTLD_NOW resolves the library's own undefined symbols at load, so a library with unresolved
    // references fails here rather than on its first call.
    handle_ = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ != nullptr) {
        Bind(handle_, "ASCII_Init", init_);
        Bind(handle_, "ASCII_UnInit", unInit_);
        Bind(handle_, "ASCII_SendChar", sendChar_);
        Bind(handle_, "ASCII_SendString", sendString_);
        Bind(handle_, "ASCII_SendArray", sendArray_);
        Bind(handle_, "ASCII_Connect", connect_);
        Bind(handle_, "ASCII_ConnectSilent", connectSilent_);
        Bind(handle_, "ASCII_Disconnect", disconnect_);
        Bind(handle_, "ASCII_GetState", getState_);
        Bind(handle_, "ASCII_GetSentBytes", getSentBytes_);
        Bind(handle_, "ASCII_GetVersion", getVersion_);
        Bind(handle_, "ASCII_SetComPortParam", setComPortParam_);
        // Only these five exports are required to keep the library open; the other seven may stay
        // null.
        if (unInit_ == nullptr || sendString_ == nullptr || sendArray_ == nullptr || connect_ == nullptr ||
            disconnect_ == nullptr) {
            dlclose(handle_);
            handle_ = nullptr;
        }
    }
    // On any failure every entry is reset, so no bound pointer survives once the handle is closed.
    if (handle_ == nullptr) {
        init_ = nullptr;
        unInit_ = nullptr;
        sendChar_ = nullptr;
        sendString_ = nullptr;
        sendArray_ = nullptr;
        connect_ = nullptr;
        connectSilent_ = nullptr;
        disconnect_ = nullptr;
        getState_ = nullptr;
        getSentBytes_ = nullptr;
        getVersion_ = nullptr;
        setComPortParam_ = nullptr;
        SetError("Nenalezena DLL knihovna " + libraryPath.string() + ", nebo její součást.");
    }
}

TPrintCE::~TPrintCE() {
    if (handle_ != nullptr)
        dlclose(handle_);
}

// Nothing is sent and no error is set when the library is absent or the text yields no lines.
// TiskniCPCL differs only in building the millimetre layout.
void TPrintCE::TiskniMZ220(std::string_view text) {
    if (handle_ == nullptr)
        return;
    const std::vector<std::string> lines = PrepareZebraLines(text);
    if (lines.empty())
        return;
    Send(BuildDotLayoutJob(lines, horizontalOffset_, copies_, textCommand_));
}

void TPrintCE::TiskniCPCL(std::string_view text) {
    if (handle_ == nullptr)
        return;
    const std::vector<std::string> lines = PrepareZebraLines(text);
    if (lines.empty())
        return;
    Send(BuildMillimetreLayoutJob(lines, horizontalOffset_, copies_, textCommand_));
}

void TPrintCE::Send(const std::vector<ZebraJobPart>& job) {
    // A return of 1 from connect means connected. Parts are then sent in job order: SendString
    // parts as NUL-terminated UTF-16 and the others as raw bytes with their length.
    if (connect_(portCode_, connectionParameter_.c_str()) == 1) {
        for (const ZebraJobPart& part : job) {
            if (part.call == ZebraJobPart::Call::SendString) {
                const std::u16string wide = Widen(part.bytes);
                sendString_(wide.c_str());
            } else {
                sendArray_(reinterpret_cast<const uint8_t*>(part.bytes.data()),
                           static_cast<int32_t>(part.bytes.size()));
            }
        }
        disconnect_();
    } else {
        SetError("Nepodařilo se připojit k tiskárně (port " + std::to_string(portCode_) + ").");
    }
    // unInit_ runs after every job, whether or not the connection succeeded.
    unInit_();
}

// Reading the error clears it.
std::string TPrintCE::PosledniChyba() {
    std::string text;
    text.swap(lastError_);
    return text;
}

void TPrintCE::SetError(std::string text) {
    // Count UTF-8 characters: a byte that is not a continuation byte starts one.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The text is cut at the lead byte of the 256th character, so 255 whole characters remain
        // and no multi-byte sequence is split.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++characters > 255) {
            text.resize(i);
            break;
        }
    }
    lastError_ = std::move(text);
}

} // namespace rozpisky

// The Bluetooth printer client's failure exception.
#include "printing/EBTPrinterInvalid.h"

namespace rozpisky {

EBTPrinterInvalid::EBTPrinterInvalid(const std::string& message, int32_t status)
    : std::runtime_error(message), status_(status) {}

EBTPrinterInvalid::~EBTPrinterInvalid() = default;

} // namespace rozpisky

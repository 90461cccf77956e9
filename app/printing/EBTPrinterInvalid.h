// The exception the Bluetooth printer client raises for every failure status of the printer library.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace rozpisky {

class EBTPrinterInvalid : public std::runtime_error {
public:
    // `message` is the whole text shown to the person; `status` the library's code that caused it.
    EBTPrinterInvalid(const std::string& message, int32_t status);
    ~EBTPrinterInvalid() override;

    int32_t status() const { return status_; }

private:
    int32_t status_;
};

} // namespace rozpisky

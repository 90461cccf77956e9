// Test fixture pieces of the print output tests: both stand-in printer libraries of the build directory pointed
// at files in a temporary directory through their environment variables.
#pragma once

#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rozpisky::test {

// Sets an environment variable for the lifetime of the object and restores the previous state after.
class EnvOverride {
public:
    EnvOverride(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            previous_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvOverride() {
        if (previous_)
            setenv(name_.c_str(), previous_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// The Bluetooth stand-in writes to receipt.prn and traces its calls to trace.log; the PrintCE stand-in's FILE
// port writes to zebra.prn. Both settings files live in the temporary directory.
class PrinterStandIns {
public:
    PrinterStandIns() {
        bluetooth();
        zebraPorts("FILE=" + zebraOut().string() + "\n");
    }

    // Rewrites BT_PrinterCore.ini; `extra` is appended (e.g. a [Fail] section).
    void bluetooth(const std::string& extra = "") {
        dir.write("BT_PrinterCore.ini",
                  "[Printer]\nDevice=file:" + receiptOut().string() + "\nTrace=" + trace().string() + "\n" + extra);
    }
    // Rewrites the [Ports] section of PrintCE.ini.
    void zebraPorts(const std::string& lines) { dir.write("PrintCE.ini", "[Ports]\n" + lines); }

    std::filesystem::path receiptOut() const { return dir.file("receipt.prn"); }
    std::filesystem::path zebraOut() const { return dir.file("zebra.prn"); }
    std::filesystem::path trace() const { return dir.file("trace.log"); }

    static std::string readIfAny(const std::filesystem::path& file) {
        return std::filesystem::exists(file) ? TempDir::read(file) : std::string();
    }
    std::string receipt() const { return readIfAny(receiptOut()); }
    std::string zebra() const { return readIfAny(zebraOut()); }
    // How many PrintText calls the Bluetooth stand-in saw.
    int printTextCalls() const {
        const std::string text = readIfAny(trace());
        int count = 0;
        for (std::size_t at = text.find("PrintText("); at != std::string::npos; at = text.find("PrintText(", at + 1))
            ++count;
        return count;
    }

    static std::filesystem::path libraryDir() { return ROZPISKY_BIN_DIR; }

    TempDir dir;

private:
    EnvOverride btConfig_{"BT_PRINTERCORE_CONFIG", (dir.path() / "BT_PrinterCore.ini").string()};
    EnvOverride zebraConfig_{"PRINTCE_CONFIG", (dir.path() / "PrintCE.ini").string()};
};

} // namespace rozpisky::test

// A shared library loaded at run time (dlopen) and unloaded when the object goes; functions are looked up
// by name.
#pragma once

#include <filesystem>
#include <string>

namespace rozpisky {

class SharedLibrary {
public:
    SharedLibrary() = default;
    // Loads the file with every symbol resolved at once. Never throws: loaded() and error() tell the outcome.
    explicit SharedLibrary(const std::filesystem::path& file);
    ~SharedLibrary();
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }
    // The loader's explanation of a failed load; empty after a successful one.
    const std::string& error() const { return error_; }

    // The address of the exported symbol `name`; null when it is missing or nothing is loaded.
    void* symbol(const char* name) const;
    // The exported function `name` as a pointer of type Function; null when missing.
    template <class Function> Function function(const char* name) const {
        return reinterpret_cast<Function>(symbol(name));
    }

    // Unloads the library; addresses taken from it are invalid afterwards.
    void unload();

private:
    void* handle_ = nullptr;
    std::filesystem::path file_;
    std::string error_;
};

} // namespace rozpisky

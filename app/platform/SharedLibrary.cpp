// Loading and unloading of run-time libraries with dlopen/dlsym/dlclose.
#include "platform/SharedLibrary.h"

#include <dlfcn.h>
#include <utility>

namespace rozpisky {

SharedLibrary::SharedLibrary(const std::filesystem::path& file) : file_(file) {
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at
    // the first call; RTLD_LOCAL keeps this library's symbols from resolving references in
    // libraries loaded later.
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        // dlerror may return null, so a fallback text keeps error() non-empty after any failed
        // load.
        error_ = why ? why : "cannot load " + file.string();
    }
}

SharedLibrary::~SharedLibrary() {
    unload();
}

// Taking the handle out of other leaves it null, so other's destructor closes nothing.
SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), file_(std::move(other.file_)), error_(std::move(other.error_)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        // The library held here is closed first, since its handle is about to be overwritten.
        unload();
        handle_ = std::exchange(other.handle_, nullptr);
        file_ = std::move(other.file_);
        error_ = std::move(other.error_);
    }
    return *this;
}

void* SharedLibrary::symbol(const char* name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

void SharedLibrary::unload() {
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
}

} // namespace rozpisky

// Temporary upload files of rozpisky-server and their atomic, never-overwriting rename.
#include "InboxFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace rozpisky::server {

namespace fs = std::filesystem;

// mkostemp replaces the six X's of pattern in place with a unique name and creates the file
// exclusively, so temp_ is taken from pattern only after the call; O_CLOEXEC keeps the descriptor
// out of any child process.
InboxFile::InboxFile(fs::path inbox) : inbox_(std::move(inbox)) {
    std::string pattern = (inbox_ / ".upload-XXXXXX").string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0)
        throw std::runtime_error("cannot create a file in " + inbox_.string() + ": " + std::strerror(errno));
    temp_ = pattern;
}

InboxFile::~InboxFile() {
    if (fd_ >= 0)
        ::close(fd_);
    // After a successful commit the temporary name is already unlinked, so only unfinished uploads
    // are removed here; errors are ignored because a destructor must not throw.
    if (!committed_) {
        std::error_code ignored;
        fs::remove(temp_, ignored);
    }
}

void InboxFile::append(std::string_view bytes) {
    // The checksum is the plain sum of the bytes as unsigned values, added up together with the
    // size before the bytes are written.
    for (char c : bytes)
        checksum_ += static_cast<unsigned char>(c);
    size_ += bytes.size();
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // write may take fewer bytes than asked, so the loop goes on from where it stopped until all
    // are written; EINTR is retried.
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("cannot write " + temp_.string() + ": " + std::strerror(errno));
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

std::string InboxFile::commit(const std::string& name) {
    if (::fsync(fd_) != 0)
        throw std::runtime_error("cannot write " + temp_.string() + ": " + std::strerror(errno));
    fs::path wanted(name);
    std::string stem = wanted.stem().string();
    std::string extension = wanted.extension().string();
    // Candidates come from std::filesystem's stem and extension: for "report.csv" the tries are
    // "report.csv", "report-1.csv", "report-2.csv", and so on; "a.tar.gz" becomes "a.tar-1.gz".
    for (int n = 0; n < 10000; ++n) {
        std::string candidate = n == 0 ? name : stem + "-" + std::to_string(n) + extension;
        // link() never replaces an existing file, so two uploads of one name both survive.
        if (::link(temp_.c_str(), (inbox_ / candidate).c_str()) == 0) {
            committed_ = true;
            ::unlink(temp_.c_str());
            // Syncing the directory makes the new link itself durable; a failure here is ignored
            // since the file is already stored under its name.
            int dir = ::open(inbox_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir >= 0) {
                ::fsync(dir);
                ::close(dir);
            }
            return candidate;
        }
        // Only EEXIST moves on to the next number; any other error ends the attempt.
        if (errno != EEXIST)
            throw std::runtime_error("cannot store " + name + ": " + std::strerror(errno));
    }
    throw std::runtime_error("cannot store " + name + ": too many copies");
}

} // namespace rozpisky::server

// Reads the stand-ins' settings files: sections, keys and values; lines starting with ';' or '#' are comments.
#include "IniText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace rozpisky::devices {

namespace {

// Blanks include CR and LF, so with CRLF line ends the keys and values come out without a trailing
// CR.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Narrows [*begin, *end) by removing blanks at both ends.
void trim(const char** begin, const char** end) {
    while (*begin < *end && isBlank(**begin))
        ++*begin;
    // (*end)[-1] is the last byte still inside the range; both loops stop at an empty range, so
    // begin never passes end.
    while (*end > *begin && isBlank((*end)[-1]))
        --*end;
}

// The length check comes first, so strncasecmp reads no more than the slice holds: the slice
// "Port" against "Ports" fails on 4 against 5 bytes.
bool equalsNoCase(const char* begin, const char* end, const char* name) {
    size_t length = static_cast<size_t>(end - begin);
    return strlen(name) == length && strncasecmp(begin, name, length) == 0;
}

} // namespace

IniText::~IniText() {
    clear();
}

// free(nullptr) does nothing, so clear can run on an empty object or twice in a row, as load and
// the destructor both call it.
void IniText::clear() {
    free(text_);
    text_ = nullptr;
    size_ = 0;
}

// The buffer starts at 4096 bytes and doubles whenever it is full: a 10000-byte file grows it to
// 8192, then 16384, and ends with used 10000. No NUL is appended; get works on size_ alone.
bool IniText::load(const char* path) {
    clear();
    FILE* file = fopen(path, "rb");
    if (!file)
        return false;
    size_t capacity = 4096;
    char* buffer = static_cast<char*>(malloc(capacity));
    size_t used = 0;
    while (buffer) {
        if (used == capacity) {
            char* bigger = static_cast<char*>(realloc(buffer, capacity * 2));
            if (!bigger) {
                free(buffer);
                buffer = nullptr;
                break;
            }
            buffer = bigger;
            capacity *= 2;
        }
        size_t got = fread(buffer + used, 1, capacity - used, file);
        used += got;
        // fread returns 0 at end of file or on an error; ferror below tells the two apart.
        if (got == 0)
            break;
    }
    // A failed malloc or realloc, or a read error, drops the partial buffer; clear already ran, so
    // the object stays empty. An empty file succeeds with size 0.
    bool failed = !buffer || ferror(file);
    fclose(file);
    if (failed) {
        free(buffer);
        return false;
    }
    text_ = buffer;
    size_ = used;
    return true;
}

// Each call scans the text from the start. The first matching key in a matching section wins, and
// inSection is set again at every header, so a section named twice is searched in both places.
bool IniText::get(const char* section, const char* key, char* out, size_t outSize) const {
    if (!text_)
        return false;
    bool inSection = false;
    const char* end = text_ + size_;
    for (const char* line = text_; line < end;) {
        const char* lineEnd = static_cast<const char*>(memchr(line, '\n', static_cast<size_t>(end - line)));
        if (!lineEnd)
            lineEnd = end;
        const char* b = line;
        const char* e = lineEnd;
        // The next line's start is set before trimming, so every continue below moves on to the
        // following line.
        line = lineEnd + 1;
        trim(&b, &e);
        if (b == e || *b == ';' || *b == '#')
            continue;
        // A header without ']' is ignored and leaves inSection as it was; text after ']' is not
        // looked at.
        if (*b == '[') {
            const char* close = static_cast<const char*>(memchr(b, ']', static_cast<size_t>(e - b)));
            if (close) {
                const char* nb = b + 1;
                const char* ne = close;
                trim(&nb, &ne);
                inSection = equalsNoCase(nb, ne, section);
            }
            continue;
        }
        if (!inSection)
            continue;
        // Only the first '=' splits, so "NET=tcp:a=b" gives the key "NET" and the value "tcp:a=b";
        // lines without '=' are skipped.
        const char* equals = static_cast<const char*>(memchr(b, '=', static_cast<size_t>(e - b)));
        if (!equals)
            continue;
        const char* kb = b;
        const char* ke = equals;
        trim(&kb, &ke);
        if (!equalsNoCase(kb, ke, key))
            continue;
        const char* vb = equals + 1;
        const char* ve = e;
        trim(&vb, &ve);
        size_t length = static_cast<size_t>(ve - vb);
        // A value of "9600" has length 4 and needs outSize of at least 5; with 4 the call fails
        // and out is left untouched.
        if (length + 1 > outSize)
            return false;
        memcpy(out, vb, length);
        out[length] = '\0';
        return true;
    }
    return false;
}

// 32 bytes hold any decimal long with its sign; longer or empty values already fail here.
bool IniText::getInt(const char* section, const char* key, long* out) const {
    char value[32];
    if (!get(section, key, value, sizeof value) || value[0] == '\0')
        return false;
    char* rest = nullptr;
    errno = 0;
    // strtol skips leading blanks and takes a sign; a value such as "5000ms" leaves rest on 'm'
    // and is refused, and one out of range sets ERANGE.
    long number = strtol(value, &rest, 10);
    if (errno != 0 || *rest != '\0')
        return false;
    *out = number;
    return true;
}

} // namespace rozpisky::devices

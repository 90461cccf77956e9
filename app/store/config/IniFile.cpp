// Reading, changing and writing initialisation files.
#include "store/config/IniFile.h"

#include "platform/NumberText.h"
#include "platform/TextCase.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rozpisky {

namespace {

// Strips only spaces and tabs at both ends, so " \tKey \t" gives "Key"; a string made only of
// blanks gives an empty string.
std::string trimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Rejects a name holding "=", "[", "]", CR or LF, or made only of blanks, because such a name
// could not be read back as the same section or key line.
void checkName(const std::string& name) {
    if (name.find_first_of("=[]\r\n") != std::string::npos || trimBlanks(name).empty())
        throw std::invalid_argument("invalid initialisation file name '" + name + "'");
}

} // namespace

// A file that cannot be opened leaves lines_ empty, so every read returns its fallback and save()
// writes only the lines added later.
IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string content = buffer.str();
    // The UTF-8 byte-order mark is stripped so it does not become part of the first name, and bom_
    // makes save() write it back.
    if (content.rfind("\xEF\xBB\xBF", 0) == 0) {
        bom_ = true;
        content.erase(0, 3);
    }
    std::string section;
    size_t pos = 0;
    bool first = true;
    // Splits on LF: a last line without LF is still taken, and a final LF adds no empty line, so
    // "a\r\nb\r\n" gives the lines "a" and "b".
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        std::string text = content.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? content.size() : end + 1;
        // Only the first line sets crlf_; when it ends in CR, save() ends every line with CR LF.
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
            if (first)
                crlf_ = true;
        }
        first = false;
        Line line;
        line.text = text;
        std::string t = trimBlanks(text);
        // A trimmed line framed by brackets is a section, so "[ Main ]" names "Main"; it is tested
        // before keys, so "[a=b]" is a section too.
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            line.kind = Line::Section;
            line.section = trimBlanks(t.substr(1, t.size() - 2));
        } else if (!t.empty() && t[0] != ';' && t[0] != '#' && t.find('=') != std::string::npos) {
            size_t eq = t.find('=');
            line.kind = Line::Key;
            line.key = trimBlanks(t.substr(0, eq));
            line.value = trimBlanks(t.substr(eq + 1));
            // A line such as "=x" has no key name and is kept as an Other line.
            if (line.key.empty())
                line.kind = Line::Other;
        }
        lines_.push_back(std::move(line));
    }
}

// The first matching section line wins, so keys under a later section of the same name are never
// found.
long IniFile::findSection(const std::string& section) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && equalsNoCase(lines_[i].section, section))
            return static_cast<long>(i);
    return -1;
}

long IniFile::findKey(const std::string& section, const std::string& key) const {
    long s = findSection(section);
    if (s < 0)
        return -1;
    // Scans from just after the section line up to the next section line; when a key repeats, the
    // first one wins.
    for (size_t i = static_cast<size_t>(s) + 1; i < lines_.size() && lines_[i].kind != Line::Section; ++i)
        if (lines_[i].kind == Line::Key && equalsNoCase(lines_[i].key, key))
            return static_cast<long>(i);
    return -1;
}

std::optional<std::string> IniFile::read(const std::string& section, const std::string& key) const {
    long k = findKey(section, key);
    if (k < 0)
        return std::nullopt;
    return lines_[static_cast<size_t>(k)].value;
}

std::string IniFile::readString(const std::string& section, const std::string& key, const std::string& fallback) const {
    return read(section, key).value_or(fallback);
}

int IniFile::readInteger(const std::string& section, const std::string& key, int fallback) const {
    auto v = read(section, key);
    // A missing key returns fallback without parsing; for present text, parseIntegerOr decides.
    return v ? parseIntegerOr(*v, fallback) : fallback;
}

bool IniFile::sectionExists(const std::string& section) const {
    return findSection(section) >= 0;
}

std::vector<std::string> IniFile::keys(const std::string& section) const {
    std::vector<std::string> out;
    long s = findSection(section);
    if (s < 0)
        return out;
    for (size_t i = static_cast<size_t>(s) + 1; i < lines_.size() && lines_[i].kind != Line::Section; ++i)
        if (lines_[i].kind == Line::Key)
            out.push_back(lines_[i].key);
    return out;
}

void IniFile::addSection(const std::string& section) {
    checkName(section);
    // An existing section in any letter case is left alone, so the spelling in the file stays.
    if (findSection(section) >= 0)
        return;
    Line line;
    line.kind = Line::Section;
    line.section = section;
    line.text = "[" + section + "]";
    lines_.push_back(std::move(line));
}

void IniFile::writeString(const std::string& section, const std::string& key, const std::string& value) {
    checkName(key);
    // A line break would split the value into a second line on save, and it would read back
    // differently.
    if (value.find_first_of("\r\n") != std::string::npos)
        throw std::invalid_argument("a value in an initialisation file cannot hold a line break");
    // The section now exists, so findSection below cannot return -1 when the key is new.
    addSection(section);
    Line line;
    line.kind = Line::Key;
    line.key = trimBlanks(key);
    line.value = trimBlanks(value);
    line.text = line.key + "=" + line.value;
    long k = findKey(section, key);
    if (k >= 0) {
        line.key = lines_[static_cast<size_t>(k)].key; // keep the spelling the file had
        line.text = line.key + "=" + line.value;
        lines_[static_cast<size_t>(k)] = std::move(line);
        return;
    }
    // After the last key line of the section (blank lines and comments that end it stay after the new key).
    size_t s = static_cast<size_t>(findSection(section));
    size_t insertAt = s + 1;
    // insertAt follows the last key line, so blank lines and comments ending the section stay
    // after the new key; in a section without keys it stays just after the section line.
    for (size_t i = s + 1; i < lines_.size() && lines_[i].kind != Line::Section; ++i)
        if (lines_[i].kind == Line::Key)
            insertAt = i + 1;
    lines_.insert(lines_.begin() + static_cast<long>(insertAt), std::move(line));
}

void IniFile::writeInteger(const std::string& section, const std::string& key, int value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::deleteKey(const std::string& section, const std::string& key) {
    // Removes only the first matching line; a repeated key then reads its next occurrence.
    long k = findKey(section, key);
    if (k >= 0)
        lines_.erase(lines_.begin() + k);
}

void IniFile::eraseSection(const std::string& section) {
    long s = findSection(section);
    if (s < 0)
        return;
    // The range ends at the next section line, so comments and blank lines under the section are
    // erased with it.
    size_t e = static_cast<size_t>(s) + 1;
    while (e < lines_.size() && lines_[e].kind != Line::Section)
        ++e;
    lines_.erase(lines_.begin() + s, lines_.begin() + static_cast<long>(e));
}

void IniFile::save() const {
    std::string content = bom_ ? "\xEF\xBB\xBF" : "";
    const char* eol = crlf_ ? "\r\n" : "\n";
    // Every line, the last one included, gets a line end.
    for (const auto& line : lines_)
        content += line.text + eol;
    // The content goes to "<path>.tmp" and is then renamed over the file, so a failed write leaves
    // the old file as it was.
    std::filesystem::path temp = path_;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // The flush makes buffered write errors show in the stream state before the check.
        out.flush();
        if (!out)
            throw std::runtime_error("cannot write " + temp.string());
    }
    std::error_code ec;
    // Permissions are copied only when the old file exists; an error here is ignored and the save
    // goes on.
    if (auto st = std::filesystem::status(path_, ec); !ec && std::filesystem::exists(st))
        std::filesystem::permissions(temp, st.permissions(), ec);
    std::filesystem::rename(temp, path_, ec);
    if (ec) {
        // When the rename fails, the temporary file is removed before throwing, and the old file
        // stays.
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("cannot replace " + path_.string());
    }
}

} // namespace rozpisky

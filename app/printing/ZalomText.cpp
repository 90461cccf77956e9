// Word wrap of a long text to the print line width, used by the fixed-layout printouts.
#include "printing/ZalomText.h"

#include <cstddef>

namespace rozpisky {

namespace {

bool IsWordByte(unsigned char byte) {
    return byte >= 128 || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
}

std::string RemoveCrLfPairs(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

} // namespace

std::string ZalomText(std::string_view input, int width, std::string_view indent) {
    static constexpr std::string_view kCrLf = "\r\n";
    const std::size_t limit = width < 1 ? 1 : static_cast<std::size_t>(width);
    const std::string text = RemoveCrLfPairs(input);

    std::string result;
    std::string pending;
    // Lines are separated by CR LF: the separator is CR LF whenever something has been written before.
    const auto separator = [&result]() { return result.empty() ? std::string_view() : kCrLf; };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && IsWordByte(static_cast<unsigned char>(text[end])))
            ++end;
        if (end < text.size())
            ++end; // the ending blank or punctuation mark belongs to the word
        const std::string_view word(text.data() + pos, end - pos);

        if (word.size() > limit) {
            if (!pending.empty())
                result.append(separator()).append(indent).append(pending);
            result.append(separator());
            for (std::size_t i = 0; i < word.size(); ++i) {
                result.push_back(word[i]);
                if ((i + 1) % limit == 0)
                    result.append(kCrLf);
            }
            pending.clear();
        } else if (pending.size() + word.size() > limit) {
            result.append(separator()).append(indent).append(pending);
            pending.assign(word);
        } else {
            pending.append(word);
        }
        pos = end;
    }
    result.append(separator()).append(indent).append(pending);
    return result;
}

} // namespace rozpisky

// Server address normalisation and host-name look-up through getaddrinfo.
#include "platform/ServerAddress.h"

#include <algorithm>
#include <cstdio>
#include <netdb.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>

namespace rozpisky {

namespace {

// True when the text reads as a decimal integer >= 0: an optional "+", then at least one digit, nothing else.
bool readsAsNonNegativeInteger(const std::string& part) {
    // A leading "+" is skipped; i then at the end means nothing is left to check, so "" and "+"
    // read as false, while "+7" and "007" read as true.
    std::size_t i = (!part.empty() && part[0] == '+') ? 1 : 0;
    if (i >= part.size())
        return false;
    return std::all_of(part.begin() + static_cast<std::ptrdiff_t>(i), part.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool isDottedAddress(const std::string& address) {
    if (std::count(address.begin(), address.end(), '.') != 3)
        return false;
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        std::size_t dot = address.find('.', start);
        // On the fourth part dot is npos, so the part runs to the end of the text; start then
        // wraps to 0, but the loop ends there.
        std::string part = address.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!readsAsNonNegativeInteger(part))
            return false;
        start = dot + 1;
    }
    return true;
}

} // namespace

std::string IPAdresaServeru(const std::string& address, bool resolve) {
    if (isDottedAddress(address))
        return address;
    if (resolve)
        return IPAdresaServeru(IPAdresaZeJmena(address), false);
    return address;
}

std::string IPAdresaZeJmena(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int rc = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (rc != 0 || !found)
        throw std::runtime_error("Adresa serveru \"" + name +
                                 "\" nebyla nalezena: " + (rc != 0 ? ::gai_strerror(rc) : "no IPv4 address"));
    const auto* a = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    // s_addr is in network byte order, so b[0] is the first number of the dotted text.
    const auto* b = reinterpret_cast<const unsigned char*>(&a->sin_addr.s_addr);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    ::freeaddrinfo(found);
    return text;
}

} // namespace rozpisky

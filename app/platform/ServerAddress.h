// The address a transfer connects to: a dotted IPv4 address as given, or a host name resolved to its first
// IPv4 address.
#pragma once

#include <string>

namespace rozpisky {

// A text with exactly three "." whose four parts each read as an integer >= 0 is returned as it is (the
// parts are not range-checked). Any other text is, with resolve true, looked up by IPAdresaZeJmena and the
// answer passed through again with resolve false; with resolve false it is returned unchanged. Throws
// std::runtime_error when the look-up fails.
std::string IPAdresaServeru(const std::string& address, bool resolve);

// The first IPv4 address of a host name from the system's name service, as "%d.%d.%d.%d". Throws
// std::runtime_error when the name service knows no IPv4 address for the name.
std::string IPAdresaZeJmena(const std::string& name);

} // namespace rozpisky

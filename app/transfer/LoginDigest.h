// The challenge login of the head-office protocol: the login string built from a challenge, and its MD5
// digest. The device and rozpisky-server build it the same way.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace rozpisky {

// The challenge that means "login refused": the two bytes "1" NUL.
inline constexpr std::string_view kOdmitnutaVyzva{"1\0", 2};

// The login string for a challenge C (every byte the device received, the terminating NUL included): the
// password inserted before character L - 4 of C (counted from 1, L the length of C), then the user name
// inserted before character 5 of the result; a position below 1 inserts at the front, one past the end
// or beyond appends. For L >= 9: C[0..4) + user + C[4..L-5) + password + C[L-5..L).
std::string SestavitLoginRetezec(std::string_view challenge, std::string_view user, std::string_view password);

// The MD5 digest (RFC 1321) of bytes, in the order the algorithm defines its output.
std::array<unsigned char, 16> Md5(std::string_view bytes);

// The 16 raw bytes the device sends in answer to a challenge.
std::string OdpovedNaVyzvu(std::string_view challenge, std::string_view user, std::string_view password);

} // namespace rozpisky

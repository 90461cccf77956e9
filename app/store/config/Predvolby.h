// The 15 connection presets and the settings form's service lock, read from "Predvolby.ini".
#pragma once

#include "store/TConnectInfo.h"

#include <array>
#include <filesystem>
#include <string>

namespace rozpisky {

inline constexpr int kPocetPredvoleb = 15;
using TPredvolby = std::array<TConnectInfo, kPocetPredvoleb>;

// Predvolby.ini in the program directory (an initialisation file):
//   [Predvolba1] .. [Predvolba15]  keys Firma, IPAdresa, Port, Uzivatel, Heslo, SouborNastaveni
//   [Servis]                        keys Firma, IDRidice: salted hashes of the two service texts
// A missing section (or file) gives an empty preset. In every preset IDRidice is empty, an empty or missing
// Port is "4567" and a missing SouborNastaveni is "PDA". Heslo may be clear or protected ("enc:", see
// PasswordProtection); a protected Heslo that cannot be opened (key file lost or damaged) reads as empty.
class Predvolby {
public:
    static constexpr const char* kFileName = "Predvolby.ini";

    // NaplnitPredvolby: the presets of programDir/Predvolby.ini. hesloNeotevreno, when given, is set to
    // whether some protected Heslo could not be opened.
    static TPredvolby NaplnitPredvolby(const std::filesystem::path& programDir, bool* hesloNeotevreno = nullptr);

    // NajitPredvolbu: index of the first preset whose Firma equals name without regard to letter case, or -1.
    // An empty name matches nothing (unused preset slots carry no name).
    static int NajitPredvolbu(const TPredvolby& predvolby, const std::string& name);
};

// The lock of the settings form's connection fields: open only for the exact service company text and the
// exact service driver text, whose salted SHA-256 hashes stand in Predvolby.ini section [Servis]. Without
// both hashes the lock never opens.
class ServiceLock {
public:
    static ServiceLock read(const std::filesystem::path& programDir);
    ServiceLock() = default;
    ServiceLock(std::string firmaHash, std::string ridicHash)
        : firmaHash_(std::move(firmaHash)), ridicHash_(std::move(ridicHash)) {}

    bool isOpen(const std::string& firma, const std::string& idRidice) const;

private:
    std::string firmaHash_;
    std::string ridicHash_;
};

} // namespace rozpisky

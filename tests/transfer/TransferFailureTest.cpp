// The failure table of the three transfers: captions, texts, log lines and their order.
#include "transfer/TransferFailure.h"

#include <gtest/gtest.h>
#include <vector>

namespace rozpisky {
namespace {

// Records boxes and log lines in one sequence, so their order shows.
class SequenceRecorder : public SilentDialogs, public LogSink {
public:
    // Keeps only whether the box is an error, plus its caption and text, so the expected lists
    // stay one readable string per event.
    void message(BoxKind kind, const std::string& title, const std::string& text) override {
        events.push_back(std::string(kind == BoxKind::Error ? "error box " : "other box ") + title + " | " + text);
    }
    void ZapisDoLogu(const std::string& line) override { events.push_back("log " + line); }
    std::vector<std::string> events;
};

// The route-sheet download shows the box before writing the log line, while the upload and the
// settings load log first. Captions also differ by failure within one transfer: the settings load
// uses "Načítání dat" for socket and connect failures but "Načítání nastavení" for login and no
// answer.
TEST(TransferFailure, EachTransferReportsInItsWordsAndOrder) {
    struct Case {
        Transfer transfer;
        ProtocolFailure failure;
        std::vector<std::string> events;
    };
    using T = Transfer;
    using F = ProtocolFailure;
    // A server that closed or kept silent before it answered the login is not a wrong password.
    const std::string noAnswerBox =
        "Server neodpověděl na přihlášení (je přetížený nebo nedostupný). Zkuste to znovu později.";
    // The log text has no diacritics and no "try again later" sentence, unlike the box text.
    const std::string noAnswerLog = "Server neodpovedel na prihlaseni (je pretizeny nebo nedostupny).";
    const Case cases[] = {
        {T::NacteniRozpisky,
         F::Socket,
         {"error box Načítání dat | Chyba vytváření socketu.", "log Chyba vytvareni socketu."}},
        {T::NacteniRozpisky,
         F::Connect,
         {"error box Načítání dat | Chyba při připojováni.", "log Chyba pri pripojovavani."}},
        {T::NacteniRozpisky,
         F::Login,
         {"error box Načítání dat | Chybné jméno, nebo heslo.", "log Chybne jmeno nebo heslo."}},
        {T::OdeslaniDat,
         F::Socket,
         {"log Chyba vytvareni socketu.", "error box Odeslání dat | Chyba vytváření socketu."}},
        {T::OdeslaniDat,
         F::Connect,
         {"log Chyba pri pripojovani.", "error box Odesílání dat | Chyba při připojováni."}},
        {T::OdeslaniDat,
         F::Login,
         {"log Chybne jmeno nebo heslo.", "error box Odesílání dat | Chybné jméno, nebo heslo."}},
        {T::NacteniNastaveni,
         F::Socket,
         {"log Chyba vytvareni socketu.", "error box Načítání dat | Chyba vytváření socketu."}},
        {T::NacteniNastaveni,
         F::Connect,
         {"log Chyba pri pripojovani.", "error box Načítání dat | Chyba při připojováni."}},
        {T::NacteniNastaveni,
         F::Login,
         {"log Chybne jmeno nebo heslo.", "error box Načítání nastavení | Chybné jméno, nebo heslo."}},
        {T::NacteniRozpisky, F::NoAnswer, {"error box Načítání dat | " + noAnswerBox, "log " + noAnswerLog}},
        {T::OdeslaniDat, F::NoAnswer, {"log " + noAnswerLog, "error box Odesílání dat | " + noAnswerBox}},
        {T::NacteniNastaveni, F::NoAnswer, {"log " + noAnswerLog, "error box Načítání nastavení | " + noAnswerBox}},
    };
    for (const auto& c : cases) {
        // Identifies a failing case as the transfer's enum value times ten plus the failure's.
        SCOPED_TRACE(static_cast<int>(c.transfer) * 10 + static_cast<int>(c.failure));
        SequenceRecorder r;
        // The same recorder serves as both the dialogs and the log sink, so boxes and log lines
        // land in one sequence.
        reportFailure(c.transfer, c.failure, r, r);
        // Comparing whole sequences checks the count and order of events as well as their texts.
        EXPECT_EQ(r.events, c.events);
    }
}

} // namespace
} // namespace rozpisky

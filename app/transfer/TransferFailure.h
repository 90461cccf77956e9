// The protocol failures that end a transfer before its request (socket, connect, login refused) and how
// each of the three transfers reports them: box caption and text, event-log line, and which comes first.
#pragma once

#include "platform/Dialogs.h"
#include "platform/LogSink.h"

#include <string>

namespace rozpisky {

// The three transfers that use the head-office protocol.
enum class Transfer {
    NacteniRozpisky,  // route-sheet download
    OdeslaniDat,      // results upload
    NacteniNastaveni, // settings download
};

// A failure of Pripojit or Prihlasit.
enum class ProtocolFailure {
    Socket,  // no socket could be created
    Connect, // the server could not be reached
    Login,   // the server refused the login
    // The server closed the connection or kept silent before it answered the login (overloaded, limiting
    // connections, or not a head-office server).
    NoAnswer,
};

// What one transfer shows and logs for one failure. The box always has the error icon and an OK button.
struct FailureReport {
    std::string caption; // box title
    std::string boxText; // with diacritics
    std::string logLine; // without diacritics
    bool logFirst;       // the log line is written before the box is shown
    bool operator==(const FailureReport&) const = default;
};

// The fixed report of a failure for a transfer.
FailureReport failureReport(Transfer transfer, ProtocolFailure failure);

// Shows the box and writes the log line of failureReport, in its order.
void reportFailure(Transfer transfer, ProtocolFailure failure, Dialogs& dialogs, LogSink& log);

} // namespace rozpisky

// What the document operations work on: the shared tables, the options, the log, the dialogs and the shared flag.
#pragma once

#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "platform/LogSink.h"
#include "store/config/Konfigurace.h"
#include "store/dbf/Table.h"

#include <filesystem>

namespace rozpisky::documents {

// Every member refers to an object owned by the data module (or by a test) that outlives the operations using
// this context. The tables are the shared instances: positions, filters and indexes set here are seen by the
// next user. DBDoklad's current record is "the document" of every operation.
struct DocumentContext {
    dbf::Table& DBRozpiska;
    dbf::Table& DBObalKonto;
    dbf::Table& DBAdresy;
    dbf::Table& DBDoklad;
    dbf::Table& DBDoklDPH;
    dbf::Table& DBObaly;
    dbf::Table& DBVraceneObaly;
    const Konfigurace& konfigurace;
    LogSink& log;
    Dialogs& dialogs;
    bool& VkladaniObalu;              // true while the program itself inserts returned-packaging rows
    FormatSettings& fs;               // the program-wide regional settings (decimal separator of entered amounts)
    std::filesystem::path programDir; // AdresarProgramu: Rozpisky.ini lives here

    // The rollback journal of operations that change several tables together (in the program folder; the
    // start-up rolls back whatever a killed run left in it).
    std::string journalPath() const { return (programDir / "Rozpisky.jnl").string(); }
};

} // namespace rozpisky::documents

// A self-contained set of the nine tables in one directory, for work without the data module: the
// command-line tool, benchmarks, fuzzing, and the trial run of the route-sheet import.
#pragma once

#include "platform/Dialogs.h"
#include "platform/LogSink.h"
#include "transfer/RouteSheetStore.h"

#include <array>
#include <memory>

namespace rozpisky {

// Table creation, the indexes and the file check behave as the data module's; the returned-packaging
// table carries the insert guard (an insert is cancelled unless VkladaniObalu is on). Boxes and log lines
// go to the given sinks, which must outlive the store.
class DirectoryTableStore : public RouteSheetStore {
public:
    // indexes false: VytvoritDbfSoubory builds no index (a scratch set whose order nobody reads).
    DirectoryTableStore(std::filesystem::path dir, Dialogs& dialogs, LogSink& log, bool indexes = true);
    ~DirectoryTableStore() override;

    dbf::Table& table(TableId id) override;
    void VytvoritDbfSoubory(bool znovu) override;
    void KontrolaSouboru(TableId id) override;
    void setVkladaniObalu(bool on) override { vkladaniObalu_ = on; }
    std::filesystem::path AdresarProgramu() const override { return dir_; }

    bool VkladaniObalu() const { return vkladaniObalu_; }
    // Rebuilds the indexes of DBDoklad, DBVraceneObaly, DBObaly and DBOperace where they are open
    // (DBVraceneObaly ordered by "Poradi").
    void VytvoritIndexy();
    // Opens every table whose file exists, without creating anything.
    void otevrit();

private:
    void indexuj(TableId id); // the indexes of one table, the last one named current

    std::filesystem::path dir_;
    Dialogs& dialogs_;
    LogSink& log_;
    bool indexes_;
    bool vkladaniObalu_ = false;
    std::array<std::unique_ptr<dbf::Table>, kTableCount> tables_;
};

} // namespace rozpisky

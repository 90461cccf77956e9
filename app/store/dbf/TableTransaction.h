// An all-or-nothing change of several open tables: committed together, or rolled back on disk and in memory.
#pragma once

#include "store/dbf/RollbackJournal.h"
#include "store/dbf/Table.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace rozpisky::dbf {

// Usage:
//     TableTransaction tx(journalPath, {&DBDoklad, &DBVraceneObaly, &DBObalKonto});
//     ... posts and deletions on those tables ...
//     tx.commit();
// Every write to the listed tables (their .dbf and .dbt files) is preceded by saving the bytes it overwrites in
// the journal at `journalPath` (see RollbackJournal); posts do not flush one by one. commit() makes every changed
// file durable and then removes the journal: that removal is the moment the changes become permanent. Leaving the
// scope without commit() (an exception, a refused step) rolls back: the files get their original bytes and
// lengths, the tables their records and positions from before the transaction.
//
// If the rollback itself fails (the disk stays broken), the journal stays on disk and each changed table is
// closed; the next start-up's RollbackJournal::recover() finishes the rollback.
//
// Only the listed tables are covered. The tables must outlive the transaction; one table is in at most one
// transaction at a time. A new transaction is refused (DbfError) while a journal is present at `journalPath`.
// Not copyable or movable.
class TableTransaction {
public:
    TableTransaction(std::string journalPath, std::initializer_list<Table*> tables);
    TableTransaction(std::string journalPath, const std::vector<Table*>& tables);
    // Rolls back unless committed or rolled back already; never throws.
    ~TableTransaction();
    TableTransaction(const TableTransaction&) = delete;
    TableTransaction& operator=(const TableTransaction&) = delete;

    // Makes the changes permanent. An edit or insert still in progress on a listed table is posted first. Throws
    // DbfError when a step fails; everything is then rolled back before the exception leaves (or, when the
    // rollback fails too, left for the start-up as described above).
    void commit();
    // Takes the changes back now. Throws DbfError when the rollback fails (see above).
    void rollback();

    bool active() const { return active_; }

private:
    void end(Table::TransactionEnd how);

    RollbackJournal journal_;
    std::vector<Table*> tables_;
    bool active_ = true;
};

} // namespace rozpisky::dbf

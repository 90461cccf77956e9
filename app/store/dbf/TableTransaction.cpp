// Joins tables to one rollback journal, and commits or rolls back their changes together.
#include "TableTransaction.h"

#include "DbfError.h"

#include <filesystem>

namespace rozpisky::dbf {

TableTransaction::TableTransaction(std::string journalPath, std::initializer_list<Table*> tables)
    : TableTransaction(std::move(journalPath), std::vector<Table*>(tables)) {}

TableTransaction::TableTransaction(std::string journalPath, const std::vector<Table*>& tables)
    : journal_(std::move(journalPath)) {
    // This overload of exists() does not throw; on an error it returns false, so the check then
    // passes.
    std::error_code ec;
    if (std::filesystem::exists(journal_.path(), ec))
        throw DbfError(journal_.path(), "the journal of an unfinished operation is present; it is rolled back at the "
                                        "next start of the program");
    try {
        for (Table* t : tables) {
            if (t == nullptr)
                continue;
            // Null entries and tables listed twice are skipped, so each table joins the journal
            // once.
            bool listed = false;
            for (Table* joined : tables_)
                listed = listed || joined == t;
            if (listed)
                continue;
            t->joinTransaction(&journal_);
            tables_.push_back(t);
        }
    } catch (...) {
        // Undoes the joins already made when a later join throws.
        for (Table* t : tables_)
            t->leaveTransaction(Table::TransactionEnd::Committed); // nothing was changed yet
        throw;
    }
}

TableTransaction::~TableTransaction() {
    if (!active_)
        return;
    try {
        rollback();
    } catch (...) {
        // The journal stays on disk and the changed tables are closed: the start-up finishes the rollback.
    }
}

void TableTransaction::end(Table::TransactionEnd how) {
    // Cleared before the tables are told, so the transaction counts as ended even if a
    // leaveTransaction call throws.
    active_ = false;
    for (Table* t : tables_)
        t->leaveTransaction(how);
}

void TableTransaction::commit() {
    if (!active_)
        throw DbfError(journal_.path(), "the transaction has already ended");
    try {
        // Pending edits and inserts are posted under the journal before journal_.commit(). Any
        // failure rolls back; an error from that rollback is swallowed so the original exception
        // leaves.
        for (Table* t : tables_)
            if (t->isOpen() && (t->state() == Table::State::Edit || t->state() == Table::State::Insert))
                t->post();
        journal_.commit();
    } catch (...) {
        try {
            rollback();
        } catch (...) {
        }
        throw;
    }
    end(Table::TransactionEnd::Committed);
}

void TableTransaction::rollback() {
    // A rollback after commit, or a second rollback, does nothing.
    if (!active_)
        return;
    try {
        journal_.rollback();
    } catch (...) {
        // The tables are told the rollback failed before the exception is rethrown.
        end(Table::TransactionEnd::RollbackFailed);
        throw;
    }
    end(Table::TransactionEnd::RolledBack);
}

} // namespace rozpisky::dbf

// The document operations bound to the data module's tables, options, log and dialogs.
#pragma once

#include "documents/DocumentContext.h"
#include "documents/PackagingRules.h"
#include "shell/TDataModule1.h"

#include <string>

namespace rozpisky::documents {

// The context of the document operations over a started data module, and the packaging rules installed on its
// tables for the life of this object. The data module must outlive it.
class DataModuleDocuments {
public:
    explicit DataModuleDocuments(TDataModule1& dataModule);
    DataModuleDocuments(const DataModuleDocuments&) = delete;
    DataModuleDocuments& operator=(const DataModuleDocuments&) = delete;

    // Moves DBDoklad (its filter switched off) to the document with this number. Throws std::runtime_error when
    // no document or more than one document has it (the error names the number).
    void gotoDocument(const std::string& number);

    DocumentContext context;
    PackagingRules rules;
};

} // namespace rozpisky::documents

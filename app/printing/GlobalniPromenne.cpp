// The process-wide variable table of the expression language.
#include "GlobalniPromenne.h"

#include <memory>

namespace rozpisky {

namespace {
std::unique_ptr<TVariableList>& table() {
    static std::unique_ptr<TVariableList> instance;
    return instance;
}
} // namespace

TVariableList* GlobalniPromenne() {
    return table().get();
}

TVariableList& ZajistiGlobalniPromenne() {
    if (!table())
        table() = std::make_unique<TVariableList>();
    return *table();
}

void ZrusGlobalniPromenne() {
    table().reset();
}

} // namespace rozpisky

// The one process-wide table of named variables that expressions read (GETVAR) and write (SETVAR, .SET).
#pragma once

#include "TVariableList.h"

namespace rozpisky {

// The table, or nullptr when it has not been created since it was last destroyed.
TVariableList* GlobalniPromenne();

// The table, created on first use.
TVariableList& ZajistiGlobalniPromenne();

// Destroys (and so empties) the table; a report does this when it is created and when it is destroyed, so
// each report starts without named variables. Single-threaded: the table has no locking.
void ZrusGlobalniPromenne();

} // namespace rozpisky

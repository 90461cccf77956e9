// The functions of the PrintCE stand-in libPrintCE.so: exactly the declarations the application binds
// (printing/PrintCEApi.h), so the compiler checks that both sides agree.
#pragma once

#include "printing/PrintCEApi.h"

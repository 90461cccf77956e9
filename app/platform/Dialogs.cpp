// Anchors the vtables of the platform interfaces in the core library.
#include "platform/Dialogs.h"
#include "platform/LogSink.h"

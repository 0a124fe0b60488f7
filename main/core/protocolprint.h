// Printing a measurement protocol that a trace table view received: a
// result document is made for it, prints it and is closed.
#pragma once

#include <windows.h>

class CHmp5;

// FALSE without the result viewer or when no result document can be made.
BOOL PrintProtocolContainer(CHmp5* pContainer);

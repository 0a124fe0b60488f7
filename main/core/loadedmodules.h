// The modules loaded into the program's process, as the about box lists
// them.
#pragma once

#include <windows.h>

// Returns nonzero to go on with the next module.
typedef BOOL (*PFN_ModuleCallback)(LPCWSTR pszFileName, void* pContext);

// Calls pfnCallback with the file name of every module loaded in the
// process (at most 100; an empty name when one cannot be read) until it
// returns 0. FALSE when the system offers no way to walk the modules.
BOOL EnumLoadedModules(PFN_ModuleCallback pfnCallback, void* pContext);

// File access of the block file: whole-file reads and saves that replace the
// old file only when the new one is complete.
#pragma once

#include "windows.h"

#include <vector>

namespace qx::structfile {

// Reads the whole file (8-bit path, code page 1252). False when it cannot be
// opened or read completely; the last error says why.
bool ReadWholeFile(LPCSTR path, std::vector<BYTE>& bytes);

// Writes bytes to a new file with an unpredictable name in the target's
// folder (exclusive creation), flushes it and renames it over the target.
// An existing target that is read-only, a folder, or whose existence cannot
// be told is left alone. On any failure the target keeps its old contents,
// no temporary file stays behind and the last error says why.
bool WriteFileReplacing(LPCSTR path, const std::vector<BYTE>& bytes);

} // namespace qx::structfile

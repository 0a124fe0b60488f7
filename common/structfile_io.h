// File access of the block file: whole-file reads and saves that replace the
// old file only when the new one is complete.
#pragma once

#include "windows.h"

#include <vector>

namespace qx::structfile {

// Reads the whole file. False when it cannot be opened or read completely;
// the last error says why.
bool ReadWholeFile(LPCWSTR path, std::vector<BYTE>& bytes);

// Replaces the file's contents with bytes through a temporary file renamed
// over it (qx::ReplaceFileContents: mode, owner and links kept). On any
// failure the target keeps its old contents and the last error says why.
bool WriteFileReplacing(LPCWSTR path, const std::vector<BYTE>& bytes);

} // namespace qx::structfile

// File access of the block file: whole-file reads and saves that replace the
// old file only when the new one is complete.
#pragma once

#include "windows.h"

#include <string>
#include <vector>

namespace qx::structfile {

// Reads the whole file. False when it cannot be opened or read completely;
// the last error says why.
bool ReadWholeFile(LPCWSTR path, std::vector<BYTE>& bytes);

// The file type that a block file's header names: its 36 type bytes up to
// the first NUL, with '?' for each character outside printable ASCII (the
// text comes from the file). False when the file cannot be read (the last
// error says why) or does not begin with a whole header of length 42
// (ERROR_BAD_FORMAT): no block file.
bool ReadFileType(LPCWSTR path, std::string* type);

// Replaces the file's contents with bytes through a temporary file renamed
// over it (qx::ReplaceFileContents: mode, owner and links kept). On any
// failure the target keeps its old contents and the last error says why.
bool WriteFileReplacing(LPCWSTR path, const std::vector<BYTE>& bytes);

} // namespace qx::structfile

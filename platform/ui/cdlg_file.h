// The file dialogs' rules, apart from the window: filter strings, matching,
// default extensions, the checks made on OK, and how the result is written
// into OPENFILENAME.
#pragma once
#pragma GCC visibility push(default)

#include "ui/commdlg.h"

#include <string>
#include <string_view>
#include <vector>

namespace qx::cdlg {

struct FilterEntry {
    std::u16string name;                // "Text Files (*.txt)"
    std::vector<std::u16string> patterns; // {"*.txt"}; from "*.a;*.b"
};

// The Win32 form: pairs of NUL-terminated strings, ended by an empty one. A
// name without its pattern string is dropped. Null gives no entries.
std::vector<FilterEntry> ParseFilter(LPCWSTR filter);
// The form CFileDialog takes: "Name|pattern|Name|pattern||".
std::vector<FilterEntry> ParseBarFilter(std::u16string_view filter);
// "a|b||" -> "a\0b\0\0" (every '|' becomes a NUL), as CFileDialog converts it.
std::u16string BarFilterToNul(std::u16string_view filter);

// A wildcard pattern ('*', '?') against a file name, ignoring case; "*.*"
// matches names without a dot too.
bool MatchesPattern(std::u16string_view name, std::u16string_view pattern);
bool MatchesAny(std::u16string_view name, const std::vector<std::u16string>& patterns);

// The name as the dialog returns it: when the name typed has no extension,
// the extension of the chosen filter's first pattern (when it is a plain
// "*.ext") or else defExt is appended. defExt null: nothing is appended.
std::u16string WithDefaultExtension(std::u16string_view name, LPCWSTR defExt,
                                    const std::vector<std::u16string>& filterPatterns);

// The folder the dialog opens in: lpstrInitialDir, else the folder part of
// the file name given in lpstrFile, else the current directory. Layer form.
std::u16string InitialFolder(const OPENFILENAMEW& ofn);

// Joins a typed name to the current folder, unless it is absolute.
std::u16string ResolveName(std::u16string_view folder, std::u16string_view typed);

// What the dialog does on OK with one chosen path.
enum class OkCheck {
    Accept,
    FileMissing,     // "File not found" (OFN_FILEMUSTEXIST)
    PathMissing,     // "Path does not exist" (OFN_PATHMUSTEXIST)
    AskOverwrite,    // "already exists. Do you want to replace it?" (OFN_OVERWRITEPROMPT)
    ReadOnly,        // "This file is set to read-only." (OFN_NOREADONLYRETURN)
    InvalidName,     // empty name or a name with characters Windows refuses
};
OkCheck CheckChosenFile(DWORD flags, bool save, std::u16string_view path);
// The message the dialog shows for a check (empty for Accept).
std::u16string CheckMessage(OkCheck check, std::u16string_view path);

// Writes the chosen files into ofn: lpstrFile (one full path, or for several
// files with OFN_ALLOWMULTISELECT the folder and the names, NUL-separated,
// ended by two NULs), nFileOffset, nFileExtension, lpstrFileTitle and the
// OFN_READONLY / OFN_EXTENSIONDIFFERENT flags. False with
// FNERR_BUFFERTOOSMALL when lpstrFile is too small (its first WORD then
// holds the size needed in characters).
bool WriteResult(OPENFILENAMEW& ofn, std::u16string_view folder, const std::vector<std::u16string>& names,
                 bool readOnlyChecked, DWORD* error);

} // namespace qx::cdlg

#pragma GCC visibility pop

// The screenshot side of the main window: the folder, file-name prefix and
// running number kept in the settings store, the folder with one subfolder
// per language, and the 4-bit bitmap block of a colour screen.
#pragma once

#include "regstorage.h"

#include <afxwin.h>

#include <vector>

#define SCREEN_LANGUAGE_COUNT 16
#define SCREEN_BLOCK_WIDTH 320
#define SCREEN_BLOCK_HEIGHT 240
#define SCREEN_BLOCK_STRIDE ((SCREEN_BLOCK_WIDTH + 8) / 2)
#define SCREEN_BLOCK_SIZE (SCREEN_BLOCK_STRIDE * (SCREEN_BLOCK_HEIGHT + 2))

struct ScreenSettings {
    CString folder; // ends in a backslash
    CString prefix;
    CString number; // five digits
};

// The defaults for what the store lacks, then the folders created.
void LoadScreenSettings(CRegStorage& store, ScreenSettings& settings);
void SaveScreenSettings(CRegStorage& store, const ScreenSettings& settings);
// The folder and its sixteen language subfolders.
void CreateScreenFolders(const CString& folder);
// Creates every missing folder, with the missing folders above it; those
// that cannot be created are listed in one message, each with the reason.
// FALSE when there were any.
BOOL CreateFolders(const CString* paths, int count);
// The drive and directory of the running program, ending in a separator.
BOOL GetProgramFolder(CString& folder);

// The running number as its integer value (leading digits, sign allowed,
// clamped to the int range) plus add, formatted "%.5d".
CString ScreenNumberText(const CString& number, int add = 0);
// The prefix as a file-name part: path separators and drive colons dropped.
CString SafeFilePrefix(const CString& prefix);

// The file and the status text of a language screen: a known id goes to
// its subfolder, another one to a folder named after it (created here).
struct LanguageTarget {
    CString path;
    CString status;
};
LanguageTarget LanguageScreenTarget(int id, const ScreenSettings& settings);

// The bitmap block of a screen as the state record holds it (top row
// first, each byte pair swapped), a blank pixel on every side.
std::vector<BYTE> ScreenBlockFromImage(const BYTE* image);
// The same from the colour display's converted rows (bottom row first,
// bytes in the bitmap's order).
std::vector<BYTE> ScreenBlockFromRows(const BYTE* rows);

/*
 * Works out where pictures of the tester's display are saved and rearranges their pixels into the
 * block layout. LoadScreenSettings takes folder, prefix and number from the store or from defaults
 * and creates the language folders; LanguageScreenTarget then joins them into a path and a status
 * text. Names are appended straight to the folder, so it has to end in a backslash. Both block
 * functions go through BuildScreenBlock and differ only in how they fill a row.
 */
#include "screenshots.h"

#include "win/shown_path.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwctype>

namespace {

struct Language {
    const char16_t* folder;
    const char16_t* status;
};
// The position is the language id that LanguageScreenTarget receives (4 gives "nl"), so entries
// must not be reordered.
const Language kLanguages[SCREEN_LANGUAGE_COUNT] = {
    {u"ger", u"German received"},   {u"eng", u"English received"},  {u"esp", u"Spain received"},
    {u"fra", u"French received"},   {u"nl", u"Dutch received"},     {u"grk", u"Greek received"},
    {u"hun", u"Hungary received"},  {u"cze", u"Czech received"},    {u"cro", u"Croatia received"},
    {u"pol", u"Poland received"},   {u"lat", u"Latvija received"},  {u"nor", u"Norway received"},
    {u"ita", u"Italia received"},   {u"por", u"Portugal received"}, {u"fin", u"Finland received"},
    {u"cyr", u"Cyrillic received"},
};

// Bytes in a picture row, at two 4-bit pixels each.
constexpr int kHalf = SCREEN_BLOCK_WIDTH / 2;

// Moves a block row right by one pixel: each byte takes its old high nibble
// as the low one and the old low nibble of the byte before it as the high.
void ShiftRowRight(BYTE* row) {
    BYTE carry = 0;
    // Runs one byte past the picture, because the last pixel moves into the high nibble of byte
    // kHalf: 12 34 00 becomes 01 23 40.
    for (int c = 0; c <= kHalf; ++c) {
        const BYTE old = row[c];
        row[c] = BYTE((old >> 4) | (carry << 4));
        carry = old & 0x0F;
    }
}

bool Exists(const CString& path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const CString& path) {
    const DWORD a = GetFileAttributesW(path);
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone would also accept a
    // missing path.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Makes the folder and every missing folder above it: ERROR_SUCCESS, or the
// error of the first folder that could not be made.
DWORD MakeFolder(CString path) {
    // A trailing separator would make the cut at the last slash below remove nothing but that
    // separator.
    path.TrimRight(u"\\/");
    if (path.IsEmpty()) return ERROR_PATH_NOT_FOUND;
    if (CreateDirectoryW(path, nullptr)) return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS) return IsFolder(path) ? ERROR_SUCCESS : ERROR_DIRECTORY;
    const int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    if (error != ERROR_PATH_NOT_FOUND || slash <= 0) return error;
    // For C:\a\b with a missing, the first attempt fails, this call makes C:\a, and the line below
    // tries C:\a\b again.
    if (const DWORD above = MakeFolder(path.Left(slash))) return above;
    return CreateDirectoryW(path, nullptr) ? ERROR_SUCCESS : GetLastError();
}

CString SystemText(DWORD error) {
    LPWSTR system = nullptr;
    // No arguments are passed, so inserts in the message must be left alone; the system allocates
    // the buffer, which LocalFree releases.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, (LPWSTR)&system, 0, nullptr);
    CString text(system ? system : u"");
    if (system) LocalFree(system);
    text.TrimRight(u"\r\n. ");
    return text;
}

} // namespace

BOOL GetProgramFolder(CString& folder) {
    WCHAR path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A result of MAX_PATH means the path was cut off; folder is then left unchanged.
    if (n == 0 || n >= MAX_PATH) return FALSE;
    WCHAR drive[MAX_PATH] = {}, dir[MAX_PATH] = {};
    _wsplitpath(path, drive, dir, nullptr, nullptr);
    folder = CString(drive) + dir;
    return TRUE;
}

void LoadScreenSettings(CRegStorage& store, ScreenSettings& s) {
    if (!store.ReadString(u"BmpFolder", s.folder)) {
        WCHAR documents[MAX_PATH] = {};
        if (SHGetSpecialFolderPathW(nullptr, documents, CSIDL_PERSONAL, FALSE)) {
            s.folder = documents;
            // The empty test comes first so that the index is never -1.
            if (s.folder.IsEmpty() || s.folder[s.folder.GetLength() - 1] != u'\\') s.folder += u"\\";
            s.folder += u"Quorix(Plovex)\\";
        } else {
            GetProgramFolder(s.folder);
        }
        s.folder += u"Bmps\\";
    }
    if (!store.ReadString(u"BmpFile1", s.prefix)) s.prefix = u"Disp_";
    if (!store.ReadString(u"BmpFile2", s.number)) s.number = u"00001";
    CreateScreenFolders(s.folder);
}

void SaveScreenSettings(CRegStorage& store, const ScreenSettings& s) {
    store.WriteString(u"BmpFolder", s.folder);
    store.WriteString(u"BmpFile1", s.prefix);
    store.WriteString(u"BmpFile2", s.number);
}

void CreateScreenFolders(const CString& folder) {
    CString paths[SCREEN_LANGUAGE_COUNT + 1];
    // The main folder goes first, ahead of the language folders inside it.
    paths[0] = folder;
    for (int i = 0; i < SCREEN_LANGUAGE_COUNT; ++i)
        paths[i + 1] = folder + kLanguages[i].folder;
    CreateFolders(paths, SCREEN_LANGUAGE_COUNT + 1);
}

BOOL CreateFolders(const CString* paths, int count) {
    // Missing folders above a path are made too; each one that cannot be
    // made is listed with the reason.
    CString failed;
    for (int i = 0; i < count; ++i) {
        if (Exists(paths[i])) continue;
        // GetLastError still holds the result of the attribute query in Exists, so no other call
        // may come between. A path refused there is listed without trying to create it.
        const DWORD error = GetLastError() == ERROR_ACCESS_DENIED ? ERROR_ACCESS_DENIED : MakeFolder(paths[i]);
        if (error != ERROR_SUCCESS)
            failed += u"\t" + CString(qx::ShownPath(paths[i].GetString()).c_str()) + u" (" + SystemText(error) +
                      u")\n";
    }
    if (failed.IsEmpty()) return TRUE;
    CString text;
    text.Format(u"Check your access rigth to\n%s directory(-ies)", static_cast<LPCWSTR>(failed));
    AfxMessageBox(text, MB_OK);
    return FALSE;
}

CString ScreenNumberText(const CString& number, int add) {
    // Leading digits as a decimal conversion reads them, without overflow.
    const char16_t* p = number;
    while (*p == u' ' || *p == u'\t')
        ++p;
    bool negative = false;
    if (*p == u'-' || *p == u'+') negative = *p++ == u'-';
    long long value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        value = value * 10 + (*p - u'0');
        // Holding the value at INT_MAX + 1 stops long digit strings from overflowing, yet still
        // lets a minus sign reach INT_MIN.
        if (value > INT_MAX) value = INT_MAX + 1LL;
    }
    if (negative) value = -value;
    value = std::min<long long>(INT_MAX, std::max<long long>(INT_MIN, value));
    value = std::min<long long>(INT_MAX, value + add);
    CString text;
    // At least five digits: "00041" with add 1 gives "00042", and 100000 keeps its six.
    text.Format(u"%.5d", int(value));
    return text;
}

CString SafeFilePrefix(const CString& prefix) {
    CString safe;
    for (int i = 0; i < prefix.GetLength(); ++i) {
        const char16_t c = prefix[i];
        // Without separators and colons the prefix stays part of the file name: "a\b:c" becomes
        // "abc".
        if (c != u'\\' && c != u'/' && c != u':') safe += c;
    }
    return safe;
}

LanguageTarget LanguageScreenTarget(int id, const ScreenSettings& s) {
    LanguageTarget target;
    const CString file = SafeFilePrefix(s.prefix) + s.number + u".bmp";
    if (id >= 0 && id < SCREEN_LANGUAGE_COUNT) {
        target.path = s.folder + kLanguages[id].folder + u"\\" + file;
        target.status = kLanguages[id].status;
        return target;
    }
    CString sub;
    sub.Format(u"%d\\", id);
    target.status = u"Unknown language ID received";
    // CreateScreenFolders covers only the known languages, so id 20 gets its folder "20" made
    // here, on demand.
    const CString folder = s.folder + sub;
    CreateFolders(&folder, 1);
    target.path = folder + file;
    return target;
}

namespace {

// The block with each picture row put in by fill (block row y + 1 from
// picture row y counted from the bottom), then moved right by one pixel.
template <typename Fill> std::vector<BYTE> BuildScreenBlock(Fill fill) {
    std::vector<BYTE> block(SCREEN_BLOCK_SIZE, 0);
    for (int y = 0; y < SCREEN_BLOCK_HEIGHT; ++y) {
        // Block row 0 stays zero, as does the first pixel of each row after the shift.
        BYTE* row = block.data() + (y + 1) * SCREEN_BLOCK_STRIDE;
        fill(y, row);
        ShiftRowRight(row);
    }
    return block;
}

} // namespace

std::vector<BYTE> ScreenBlockFromImage(const BYTE* image) {
    if (!image) return std::vector<BYTE>(SCREEN_BLOCK_SIZE, 0);
    return BuildScreenBlock([image](int y, BYTE* row) {
        // The image is stored top row first, so y = 0 reads its last row.
        const BYTE* src = image + (SCREEN_BLOCK_HEIGHT - 1 - y) * kHalf;
        for (int c = 0; c + 1 < kHalf; c += 2) {
            // Swaps the bytes of each pair: 12 34 becomes 34 12.
            row[c] = src[c + 1];
            row[c + 1] = src[c];
        }
    });
}

std::vector<BYTE> ScreenBlockFromRows(const BYTE* rows) {
    if (!rows) return std::vector<BYTE>(SCREEN_BLOCK_SIZE, 0);
    // These rows already run from the bottom up in the block's byte order, so they are copied
    // unchanged.
    return BuildScreenBlock([rows](int y, BYTE* row) { memcpy(row, rows + y * kHalf, kHalf); });
}

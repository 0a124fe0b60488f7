// Version blocks read from the files of the test library and of this program.
#include "win/modules.h"
#include "win/version.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Checks that version blocks can be read straight out of ELF files by path. The program carries a
// small block of its own, declared here, and the test library carries a fuller one. ReadBlock
// makes the usual pair of calls, size first and then data, and Query takes one string out of the
// buffer they fill. The tests go from the values of a good block, through names that are absent
// and a copy cut short, to damaged files made by patching the bytes of the library.
QX_VERSION_INFO({
    .fileVersion = {1, 2, 3, 4},
    .FileVersion = u"1.2.3.4",
    .ProductName = u"Module tests",
    .fileType = VFT_APP,
});

namespace {

// Widens char by char without decoding, so it gives the right name for ASCII paths only.
std::u16string Wide(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

const std::string kLib = std::string(QX_TEST_BIN_DIR) + "/QxTestLib.so";

std::vector<BYTE> ReadBlock(const std::u16string& file) {
    // Starts at 1 so that the check below proves the call wrote 0 into it.
    DWORD handle = 1;
    DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    // The empty vector tells the caller that the size call failed; there is nothing to copy then.
    if (size == 0) return {};
    std::vector<BYTE> block(size);
    EXPECT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, block.data()));
    return block;
}

// The string value at path, or "<missing>".
std::u16string Query(const std::vector<BYTE>& block, const char16_t* path) {
    LPVOID value = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(block.data(), path, &value, &len)) return u"<missing>";
    const auto* text = static_cast<const WCHAR*>(value);
    EXPECT_EQ(len, std::char_traits<char16_t>::length(text) + (len ? 1 : 0));
    return text;
}

// The process id in the name keeps test runs at the same time apart. The destructor deletes the
// directory with its contents, so the object must outlive the use of the paths that Write returns.
class TempDir {
public:
    TempDir() : path_(std::filesystem::temp_directory_path() / ("qx_version_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string Write(const std::string& name, const std::vector<char>& bytes) const {
        std::string p = (path_ / name).string();
        // The stream is a temporary, closed at the end of this statement, so the bytes are flushed
        // before the path is handed out.
        std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return p;
    }

private:
    std::filesystem::path path_;
};

std::vector<char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

TEST(VersionInfo, ReadsTheLibraryBlockFromItsFileWithoutLoadingIt) {
    // The third name below has no directory, so the lookup needs to be told where the library
    // lies.
    setenv("QX_DLL_PATH", QX_TEST_BIN_DIR, 1);
    // Three spellings of one file: its real path, a Windows style path with backslash, other case
    // and the .dll ending, and a bare name.
    for (const std::u16string& name : {Wide(kLib), Wide(std::string(QX_TEST_BIN_DIR) + "\\qxtestlib.dll"),
                                       std::u16string(u"QXTESTLIB.dll")}) {
        std::vector<BYTE> block = ReadBlock(name);
        ASSERT_FALSE(block.empty()) << GetLastError();

        LPVOID value = nullptr;
        UINT len = 0;
        ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &len));
        ASSERT_EQ(len, sizeof(VS_FIXEDFILEINFO));
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
        // Each number packs two parts, the higher in the upper 16 bits: 0x00030002 is 3.2 and
        // 0x0000002C is 0.44, together 3.2.0.44.
        EXPECT_EQ(fixed->dwFileVersionMS, 0x00030002u);
        EXPECT_EQ(fixed->dwFileVersionLS, 0x0000002Cu);
        EXPECT_EQ(fixed->dwProductVersionLS, 0x00010000u);
        EXPECT_EQ(fixed->dwFileType, VFT_DLL);

        // The value is a language word followed by a code page word. Written in hex one after the
        // other, 0407 and 04B0 form the table name used in the string paths below.
        ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &len));
        ASSERT_EQ(len, 4u);
        EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0407);
        EXPECT_EQ(static_cast<const WORD*>(value)[1], 0x04B0);

        // The last row repeats the first in other letter case, since the lookup must ignore case.
        const std::pair<const char16_t*, const char16_t*> strings[] = {
            {u"\\StringFileInfo\\040704b0\\FileVersion", u"3, 2, 0, 44"},
            {u"\\StringFileInfo\\040704b0\\ProductVersion", u"3.2.1"},
            {u"\\StringFileInfo\\040704b0\\ProductName", u"Quorix Test Library"},
            {u"\\StringFileInfo\\040704b0\\CompanyName", u"Quorix"},
            {u"\\StringFileInfo\\040704b0\\FileDescription", u"Module test library"},
            {u"\\StringFileInfo\\040704b0\\LegalCopyright", u"Copyright (C) Quorix"},
            {u"\\StringFileInfo\\040704b0\\OriginalFilename", u"QxTestLib.dll"},
            {u"\\StringFileInfo\\040704b0\\InternalName", u"QxTestLib"},
            {u"\\stringfileinfo\\040704B0\\fileversion", u"3, 2, 0, 44"},
        };
        for (auto [path, expected] : strings)
            EXPECT_EQ(Query(block, path), expected);
    }
    EXPECT_EQ(GetModuleHandleW(u"QxTestLib.dll"), nullptr) << "reading the version loaded the library";
    unsetenv("QX_DLL_PATH");
}

// The paths fail at different levels: a language the block does not have, a string that was not
// set, a table without a string name, an unknown entry beside Translation, and an unknown root.
TEST(VersionInfo, MissingValuesAreRefused) {
    std::vector<BYTE> block = ReadBlock(Wide(kLib));
    ASSERT_FALSE(block.empty());
    for (const char16_t* path :
         {u"\\StringFileInfo\\040904b0\\FileVersion", u"\\StringFileInfo\\040704b0\\Comments",
          u"\\StringFileInfo\\040704b0", u"\\VarFileInfo\\Language", u"\\Nothing"}) {
        // Both outputs start with junk, so the checks below show that a failed query resets them.
        LPVOID value = &block;
        UINT len = 7;
        SetLastError(0);
        EXPECT_FALSE(VerQueryValueW(block.data(), path, &value, &len));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_TYPE_NOT_FOUND));
        EXPECT_EQ(value, nullptr);
        EXPECT_EQ(len, 0u);
    }
    // An empty value is found, with length 0.
    std::vector<BYTE> own = ReadBlock(Wide(std::filesystem::canonical("/proc/self/exe").string()));
    LPVOID value = nullptr;
    UINT len = 9;
    // The block at the top sets no CompanyName, yet the query succeeds and points at a lone null
    // character.
    ASSERT_TRUE(VerQueryValueW(own.data(), u"\\StringFileInfo\\040704b0\\CompanyName", &value, &len));
    EXPECT_EQ(len, 0u);
    EXPECT_EQ(*static_cast<const WCHAR*>(value), u'\0');
}

// The block at the top names no language, yet its strings are expected under 040704b0.
TEST(VersionInfo, ReadsTheProgramsOwnBlock) {
    WCHAR path[4096];
    ASSERT_GT(GetModuleFileNameW(nullptr, path, 4096), 0u);
    std::vector<BYTE> block = ReadBlock(path);
    ASSERT_FALSE(block.empty()) << GetLastError();
    EXPECT_EQ(Query(block, u"\\StringFileInfo\\040704b0\\FileVersion"), u"1.2.3.4");
    EXPECT_EQ(Query(block, u"\\StringFileInfo\\040704b0\\ProductName"), u"Module tests");
    LPVOID value = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &len));
    EXPECT_EQ(static_cast<const VS_FIXEDFILEINFO*>(value)->dwFileType, VFT_APP);
}

TEST(VersionInfo, ShortBufferKeepsQueriesInsideWhatWasCopied) {
    // The 0xEE filling makes a write beyond the requested length visible.
    std::vector<BYTE> block(sizeof(qx::VersionBlock) + 16, 0xEE);
    DWORD part = offsetof(qx::VersionBlock, strings) + 10; // the numbers and a little of the first string
    ASSERT_TRUE(GetFileVersionInfoW(Wide(kLib).c_str(), 0, part, block.data()));
    EXPECT_EQ(block[part], 0xEE) << "wrote past the length given";
    LPVOID value = nullptr;
    UINT len = 0;
    EXPECT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &len));
    // The cut comes 10 bytes into the strings, so this one must be refused although the numbers in
    // front of it are still served.
    EXPECT_FALSE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040704b0\\FileVersion", &value, &len));
}

TEST(VersionInfo, FilesWithoutAUsableBlock) {
    TempDir dir;
    std::vector<char> lib = FileBytes(kLib);
    ASSERT_GT(lib.size(), sizeof(Elf64_Ehdr));
    // Works on a fresh copy, so that a case carries just its own damage and lib stays intact for
    // the next.
    auto patched = [&](auto patch) {
        std::vector<char> bytes = lib;
        patch(reinterpret_cast<Elf64_Ehdr*>(bytes.data()), bytes);
        return bytes;
    };
    // Renames the version section so that the file has none.
    std::vector<char> renamed = lib;
    // The text is 11 bytes long, and the bound keeps memcmp inside the file. Changing one letter
    // in place moves no offset, so the ELF structure stays valid.
    for (size_t i = 0; i + 11 <= renamed.size(); ++i)
        if (memcmp(&renamed[i], ".qx_version", 11) == 0) renamed[i + 1] = 'Q';

    // The damaged headers aim at separate bounds checks. An e_shoff just below 2^64 wraps around
    // when the table size is added, an e_shstrndx equal to e_shnum is the first index out of
    // range, and 12 is less than the 64 bytes of a section header.
    struct Case {
        std::string path;
        DWORD error;
    } cases[] = {
        {dir.Write("none.so", renamed), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {dir.Write("text.so", {'h', 'e', 'l', 'l', 'o'}), ERROR_BAD_FORMAT},
        {dir.Write("cut.so", std::vector<char>(lib.begin(), lib.begin() + 200)), ERROR_BAD_FORMAT},
        {dir.Write("shoff.so", patched([](Elf64_Ehdr* e, auto&) { e->e_shoff = ~0ull - 8; })),
         ERROR_BAD_FORMAT},
        {dir.Write("shnum.so", patched([](Elf64_Ehdr* e, auto&) { e->e_shnum = 0xFFFF; })), ERROR_BAD_FORMAT},
        {dir.Write("strndx.so", patched([](Elf64_Ehdr* e, auto&) { e->e_shstrndx = e->e_shnum; })),
         ERROR_BAD_FORMAT},
        {dir.Write("entsize.so", patched([](Elf64_Ehdr* e, auto&) { e->e_shentsize = 12; })),
         ERROR_BAD_FORMAT},
        {dir.Write("section.so", patched([](Elf64_Ehdr* e, std::vector<char>& b) {
                       // Points every section past the end of the file.
                       auto* sh = reinterpret_cast<Elf64_Shdr*>(b.data() + e->e_shoff);
                       // The new offset leaves 4 bytes before the end, so a section larger than
                       // that runs over it.
                       for (int i = 0; i < e->e_shnum; ++i)
                           sh[i].sh_offset = b.size() - 4;
                   })),
         ERROR_BAD_FORMAT},
        {"/nonexistent/QxTestLib.so", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Clears the error so that the code compared below comes from this file and not from the
        // one before.
        SetLastError(0);
        EXPECT_EQ(GetFileVersionInfoSizeW(Wide(c.path).c_str(), nullptr), 0u) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    // The platform library has no block either.
    WCHAR platform[4096];
    ASSERT_GT(GetModuleFileNameW(qx::PlatformModule(), platform, 4096), 0u);
    EXPECT_EQ(GetFileVersionInfoSizeW(platform, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_TYPE_NOT_FOUND));
}

} // namespace

/*
 * Runs the Windows path functions against a real Linux file system. Each test gets a temporary
 * home folder and a cleaned environment, builds the files it needs there, and compares the results
 * either as Windows text or, converted back, as Linux paths. It covers conversion between the two
 * forms, temporary, current and special folders, the shell's string functions, file system
 * queries, and splitting and joining paths, with emphasis on buffer sizes and on what is returned
 * when a buffer is too small.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string A(const WCHAR* s) {
    return qx::LinuxPath(s);
} // for readable comparisons

// A private home with its own XDG folders for each test.
class PathsTest : public ::testing::Test {
protected:
    // The variables are saved and then unset, so that the folders of the user running the tests
    // cannot affect the results. HOME is set last because the loop has just removed it.
    void SetUp() override {
        char tmpl[] = "/tmp/qx_paths_XXXXXX";
        // mkdtemp writes the final name over the X characters, so the template must be a writable
        // array and is copied to home_ only afterwards.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        home_ = tmpl;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldCwd_ = cwd;
        for (const char* v : {"HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"}) {
            const char* old = getenv(v);
            // Copied before unsetenv, and an absent variable is kept apart from an empty one, so
            // that TearDown can restore either state.
            saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(v);
        }
        setenv("HOME", home_.c_str(), 1);
    }
    void TearDown() override {
        // Some tests change into the temporary folder; the process has to leave it before it is
        // deleted.
        if (chdir(oldCwd_.c_str()) != 0) ADD_FAILURE() << "chdir back";
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        fs::remove_all(home_);
    }
    std::string home_, oldCwd_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(PathsTest, ConversionKeepsTextAndSwapsSeparators) {
    EXPECT_EQ(qx::LinuxPath(u"\\tmp\\caf\u00e9\\\u20ac.txt"), "/tmp/caf\xC3\xA9/\xE2\x82\xAC.txt");
    EXPECT_EQ(qx::LinuxPath(u"a/b\\c"), "a/b/c");
    EXPECT_EQ(qx::WinPath("/tmp/caf\xC3\xA9"), u"\\tmp\\caf\u00e9");
    // The two UTF-16 units must join into one four-byte sequence, not become two of three bytes
    // each.
    EXPECT_EQ(qx::LinuxPath(u"\U0001F600"), "\xF0\x9F\x98\x80"); // a surrogate pair
    EXPECT_EQ(qx::PathFromAnsi("\x80\xE9"), u"\u20ac\u00e9");    // code page 1252
    // The last character does not exist in code page 1252 and is replaced by a question mark.
    EXPECT_EQ(qx::PathToAnsi(u"\u20ac\u00e9\u4e00"), "\x80\xE9?");
}

TEST_F(PathsTest, TempPathAndTempFileNames) {
    // The slash at the end is already there and must not be doubled in the result.
    setenv("TMPDIR", (home_ + "/tmp/").c_str(), 1);
    fs::create_directory(home_ + "/tmp");
    WCHAR buf[MAX_PATH];
    DWORD n = GetTempPathW(MAX_PATH, buf);
    EXPECT_EQ(A(buf), home_ + "/tmp/");
    EXPECT_EQ(buf[n - 1], u'\\');
    // On success the length excludes the NUL; when the buffer is too small the return value
    // includes it, hence n + 1.
    EXPECT_EQ(GetTempPathW(3, buf), n + 1); // too small: the size needed
    unsetenv("TMPDIR");
    GetTempPathW(MAX_PATH, buf);
    EXPECT_EQ(A(buf), "/tmp/");

    std::u16string folder = qx::WinPath(home_ + "/tmp");
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        UINT u = GetTempFileNameW(folder.c_str(), u"qtfx", 0, buf);
        ASSERT_NE(u, 0u);
        std::string name = A(buf);
        EXPECT_TRUE(fs::exists(name)) << name; // created, so that nobody else takes it
        // Only the first three characters of the prefix are used, so qtfx gives qtf; "/tmp/qtf"
        // makes up the 8 added to the length of the home.
        EXPECT_EQ(name.substr(0, home_.size() + 8), home_ + "/tmp/qtf");
        EXPECT_EQ(name.substr(name.size() - 4), ".TMP");
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 3u);
    // A number other than 0 is returned as it is and appears in the name in hexadecimal.
    EXPECT_EQ(GetTempFileNameW(folder.c_str(), u"pcap", 0x1A2B, buf), 0x1A2Bu);
    EXPECT_EQ(A(buf), home_ + "/tmp/pca1A2B.TMP");
    EXPECT_FALSE(fs::exists(home_ + "/tmp/pca1A2B.TMP")); // a given number creates nothing
    std::u16string missing = qx::WinPath(home_ + "/none");
    EXPECT_EQ(GetTempFileNameW(missing.c_str(), u"x", 0, buf), 0u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIRECTORY);
}

TEST_F(PathsTest, CurrentAndFullPaths) {
    fs::create_directories(home_ + "/w/sub");
    std::u16string w = qx::WinPath(home_ + "/w");
    EXPECT_TRUE(SetCurrentDirectoryW(w.c_str()));
    WCHAR buf[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, buf);
    EXPECT_EQ(std::u16string(buf), w);
    EXPECT_FALSE(SetCurrentDirectoryW(u"nowhere"));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

    LPWSTR part = nullptr;
    DWORD n = GetFullPathNameW(u"sub\\..\\sub\\.\\file.txt", MAX_PATH, buf, &part);
    EXPECT_EQ(A(buf), home_ + "/w/sub/file.txt");
    EXPECT_EQ(n, std::u16string(buf).size());
    ASSERT_NE(part, nullptr);
    // The pointer leads into buf itself, to the last component of the resolved path.
    EXPECT_EQ(std::u16string(part), u"file.txt");
    // The second ".." would climb above the root and is dropped. The path ends in a backslash, so
    // there is no file part, and the pointer from the previous call must be reset to null.
    GetFullPathNameW(u"\\a\\..\\..\\b\\", MAX_PATH, buf, &part);
    EXPECT_EQ(std::u16string(buf), u"\\b\\");
    EXPECT_EQ(part, nullptr);
    // The full path is the home plus "/w/x", 4 characters, and the NUL makes 5.
    EXPECT_EQ(GetFullPathNameW(u"x", 2, buf, nullptr), DWORD(home_.size() + 5)); // size needed with NUL
}

TEST_F(PathsTest, SpecialFolders) {
    WCHAR buf[MAX_PATH];
    // Documents: ~/Documents by default, made when missing, so that it is
    // always the user's folder the programs write to.
    EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, buf, CSIDL_PERSONAL, FALSE));
    EXPECT_EQ(A(buf), home_ + "/Documents");
    EXPECT_TRUE(fs::is_directory(home_ + "/Documents"));

    // From user-dirs.dirs, then from the environment.
    fs::create_directories(home_ + "/.config");
    fs::create_directories(home_ + "/Dokumente");
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the folder is looked up. $HOME in it has to be expanded.
    std::ofstream(home_ + "/.config/user-dirs.dirs") << "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, buf), S_OK);
    EXPECT_EQ(A(buf), home_ + "/Dokumente");
    // The environment takes precedence over user-dirs.dirs, which still names the other folder.
    setenv("XDG_DOCUMENTS_DIR", (home_ + "/Docs").c_str(), 1);
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, buf), S_OK);
    EXPECT_EQ(A(buf), home_ + "/Docs");
    EXPECT_TRUE(fs::is_directory(home_ + "/Docs"));

    setenv("XDG_CONFIG_HOME", (home_ + "/cfg").c_str(), 1);
    EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, buf, CSIDL_APPDATA, TRUE));
    EXPECT_EQ(A(buf), home_ + "/cfg");
    // XDG_DATA_HOME is unset here, so the default below the home applies, although XDG_CONFIG_HOME
    // is set.
    EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, buf, CSIDL_LOCAL_APPDATA, TRUE));
    EXPECT_EQ(A(buf), home_ + "/.local/share");
    EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, buf, 0x7F, TRUE)); // unknown folder

    UINT n = GetWindowsDirectoryW(buf, MAX_PATH);
    EXPECT_EQ(A(buf), home_ + "/.local/share/quorix/Windows");
    EXPECT_EQ(n, std::u16string(buf).size());
    EXPECT_TRUE(fs::is_directory(home_ + "/.local/share/quorix/Windows/TEMP"));
    GetSystemDirectoryW(buf, MAX_PATH);
    EXPECT_TRUE(fs::is_directory(A(buf)));
}

TEST_F(PathsTest, ShellPathStrings) {
    // A backslash at the end belongs to the last component, so the file name of "\dir\sub\" is
    // "sub\". The root is not removed from "\file", and a dot in a folder name, as in
    // "\d.ir\file", starts no extension.
    struct Case {
        std::u16string in;
        std::u16string fileName, extension, withoutSpec, stripped;
    } cases[] = {
        {u"C:\\dir\\file.txt", u"file.txt", u".txt", u"C:\\dir", u"file.txt"},
        {u"\\home\\u\\a.b.c", u"a.b.c", u".c", u"\\home\\u", u"a.b.c"},
        {u"\\dir\\sub\\", u"sub\\", u"", u"\\dir\\sub", u"sub\\"},
        {u"\\file", u"file", u"", u"\\", u"file"},
        {u"name", u"name", u"", u"", u"name"},
        {u"/mixed/sep.x", u"sep.x", u".x", u"/mixed", u"sep.x"},
        {u"\\d.ir\\file", u"file", u"", u"\\d.ir", u"file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(A(c.in.c_str()));
        EXPECT_EQ(std::u16string(PathFindFileNameW(c.in.c_str())), c.fileName);
        EXPECT_EQ(std::u16string(PathFindExtensionW(c.in.c_str())), c.extension);
        WCHAR buf[MAX_PATH];
        // These functions change the buffer in place, so it is filled again for each of them; the
        // + 1 copies the NUL.
        std::copy(c.in.c_str(), c.in.c_str() + c.in.size() + 1, buf);
        PathRemoveFileSpecW(buf);
        EXPECT_EQ(std::u16string(buf), c.withoutSpec);
        std::copy(c.in.c_str(), c.in.c_str() + c.in.size() + 1, buf);
        PathStripPathW(buf);
        EXPECT_EQ(std::u16string(buf), c.stripped);
    }

    // From here each call works on the result of the one before it, so the order matters.
    // Appending resolves the "..": "\a\b" loses its b before "c\d.txt" is added.
    WCHAR buf[MAX_PATH] = u"\\a\\b";
    EXPECT_TRUE(PathAppendW(buf, u"..\\c\\d.txt"));
    EXPECT_EQ(std::u16string(buf), u"\\a\\c\\d.txt");
    EXPECT_TRUE(PathRenameExtensionW(buf, u".bak"));
    EXPECT_EQ(std::u16string(buf), u"\\a\\c\\d.bak");
    PathRemoveExtensionW(buf);
    EXPECT_EQ(std::u16string(buf), u"\\a\\c\\d");
    EXPECT_TRUE(PathAddExtensionW(buf, u".qtf"));
    // Succeeds without changing the text, so the return value does not tell whether an extension
    // was added.
    EXPECT_TRUE(PathAddExtensionW(buf, u".no")); // already has one
    EXPECT_EQ(std::u16string(buf), u"\\a\\c\\d.qtf");
    LPWSTR end = PathAddBackslashW(buf);
    EXPECT_EQ(std::u16string(buf), u"\\a\\c\\d.qtf\\");
    // The pointer returned is the position of the NUL, where a caller can go on writing.
    EXPECT_EQ(*end, 0);
    PathRemoveBackslashW(buf);
    EXPECT_EQ(std::u16string(buf), u"\\a\\c\\d.qtf");
    // The backslash of the root stays, since without it the path would be empty.
    WCHAR root[MAX_PATH] = u"\\";
    PathRemoveBackslashW(root);
    EXPECT_EQ(std::u16string(root), u"\\");
    EXPECT_EQ(PathCombineW(buf, u"\\x\\y", u"..\\z"), buf);
    EXPECT_EQ(std::u16string(buf), u"\\x\\z");
    // A second part that starts at the root replaces the first instead of being joined to it.
    PathCombineW(buf, u"\\x\\y", u"\\abs");
    EXPECT_EQ(std::u16string(buf), u"\\abs");
    EXPECT_TRUE(PathIsRelativeW(u"a\\b"));
    EXPECT_FALSE(PathIsRelativeW(u"\\a"));
    EXPECT_FALSE(PathIsRelativeW(u"/a"));
    EXPECT_FALSE(PathIsRelativeW(u"C:\\a"));

    // 259 characters and the NUL fill the 260 of MAX_PATH exactly, so not even one backslash fits.
    std::u16string big(MAX_PATH - 1, u'a');
    std::copy(big.c_str(), big.c_str() + big.size() + 1, buf);
    EXPECT_EQ(PathAddBackslashW(buf), nullptr); // no room
    EXPECT_FALSE(PathAppendW(buf, u"more"));

    WCHAR out[MAX_PATH];
    // The limit of 20 includes the NUL. The result has 19 characters: the file name is kept whole
    // and the folders before it are shortened.
    EXPECT_TRUE(PathCompactPathExW(out, u"\\home\\user\\folder\\file.txt", 20, 0));
    EXPECT_EQ(std::u16string(out), u"\\home\\u...\\file.txt");
    PathCompactPathExW(out, u"My Filename", 10, 0); // a bare name is cut at its end
    EXPECT_EQ(std::u16string(out), u"My Fil...");
    PathCompactPathExW(out, u"short.txt", 20, 0);
    EXPECT_EQ(std::u16string(out), u"short.txt");
}

TEST_F(PathsTest, FileSystemQueries) {
    fs::create_directory(home_ + "/d");
    std::ofstream(home_ + "/f") << "x";
    EXPECT_TRUE(PathFileExistsW(qx::WinPath(home_ + "/f").c_str()));
    EXPECT_FALSE(PathFileExistsW(qx::WinPath(home_ + "/none").c_str()));
    EXPECT_TRUE(PathIsDirectoryW(qx::WinPath(home_ + "/d").c_str()));
    EXPECT_FALSE(PathIsDirectoryW(qx::WinPath(home_ + "/f").c_str()));
    ULARGE_INTEGER avail, total, free;
    EXPECT_TRUE(GetDiskFreeSpaceExW(qx::WinPath(home_).c_str(), &avail, &total, &free));
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(avail.QuadPart, total.QuadPart);
    WCHAR buf[MAX_PATH];
    std::u16string f = qx::WinPath(home_ + "/f");
    EXPECT_EQ(GetLongPathNameW(f.c_str(), buf, MAX_PATH), f.size());
    EXPECT_EQ(std::u16string(buf), f);
    // Unlike the pure string functions, this one needs the path to exist.
    EXPECT_EQ(GetShortPathNameW(qx::WinPath(home_ + "/none").c_str(), buf, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
}

TEST_F(PathsTest, SplitAndMakePath) {
    WCHAR drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    // Only the last dot starts the extension, so "trace.v2" stays together, and the folder keeps
    // both of its backslashes. A null pointer, as in the next call, skips that part.
    _tsplitpath(u"C:\\data\\trace.v2.qtf", drive, dir, fname, ext);
    EXPECT_EQ(std::u16string(drive), u"C:");
    EXPECT_EQ(std::u16string(dir), u"\\data\\");
    EXPECT_EQ(std::u16string(fname), u"trace.v2");
    EXPECT_EQ(std::u16string(ext), u".qtf");
    _tsplitpath(u"/home/u/noext", nullptr, dir, fname, ext);
    EXPECT_EQ(std::u16string(dir), u"/home/u/");
    EXPECT_EQ(std::u16string(fname), u"noext");
    EXPECT_EQ(std::u16string(ext), u"");

    WCHAR path[_MAX_PATH];
    // The backslash after the folder and the dot before the extension are added when they are
    // missing.
    _tmakepath(path, u"", u"\\home\\u", u"trace", u"qtf");
    EXPECT_EQ(std::u16string(path), u"\\home\\u\\trace.qtf");
    EXPECT_EQ(_tmakepath_s(path, 5, nullptr, u"\\long\\", u"name", u".ext"), ERANGE);
    WCHAR small[4];
    // The folder "\dir\" needs 6 places with its NUL and has 4. On failure the buffer is left as
    // an empty string, not with a cut-off path.
    EXPECT_EQ(_tsplitpath_s(u"\\dir\\file.txt", nullptr, 0, small, 4, nullptr, 0, nullptr, 0), ERANGE);
    EXPECT_EQ(small[0], 0);

    // The relative names below are resolved against the current folder; TearDown changes back.
    ASSERT_EQ(chdir(home_.c_str()), 0);
    // Without a buffer the function allocates the result itself, and the caller releases it with
    // free.
    WCHAR* full = _tfullpath(nullptr, u"a\\..\\b", 0);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(A(full), home_ + "/b");
    free(full);
    EXPECT_EQ(_tfullpath(path, u"b", 3), nullptr);
}

} // namespace

// The file dialogs' rules: filter strings in both forms, wildcard matching,
// default extensions, the checks on OK against real files, and the result
// written into OPENFILENAME.
#include "ui/cdlg_file.h"

#include "win/codepage.h"
#include "win/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace qx::cdlg;

namespace {

// A fresh folder for one test, removed with all its content when the object goes out of scope.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/qx_cdlg_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        // The overloads taking an error code do not report failures by throwing, which matters in
        // a destructor.
        std::error_code ec;
        // Deleting entries needs write access to the folder that holds them, so the owner's rights
        // are set before the removal.
        fs::permissions(path, fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
    std::u16string Win(const std::string& rel = "") const {
        // The empty case is handled apart because joining an empty name to a path would add a
        // trailing separator.
        return qx::WinPath(rel.empty() ? path.string() : (path / rel).string());
    }
};

// Flattens the entries into one list, each name followed by its patterns indented by two spaces,
// so that a single comparison covers names, patterns and their order.
std::vector<std::u16string> Names(const std::vector<FilterEntry>& f) {
    std::vector<std::u16string> out;
    for (auto& e : f) {
        out.push_back(e.name);
        for (auto& p : e.patterns) out.push_back(u"  " + p);
    }
    return out;
}

} // namespace

TEST(FileDialogRules, FiltersInBothForms) {
    const std::u16string bar = u"Hmp Files (*.hmp)|*.hmp|All Files (*.*)|*.*||";
    std::u16string nul = BarFilterToNul(bar);
    static const char16_t kNul[] = u"Hmp Files (*.hmp)\0*.hmp\0All Files (*.*)\0*.*\0\0";
    // The size counts the literal's own terminator, which is taken off; the two NULs written out
    // at the end remain. They match the closing "||", as each bar becomes one NUL.
    EXPECT_EQ(nul, std::u16string(kNul, std::size(kNul) - 1));
    std::vector<std::u16string> expected = {u"Hmp Files (*.hmp)", u"  *.hmp", u"All Files (*.*)", u"  *.*"};
    EXPECT_EQ(Names(ParseBarFilter(bar)), expected);
    // Passed as a bare pointer, so the parser has to find the end by the double NUL.
    EXPECT_EQ(Names(ParseFilter(nul.c_str())), expected);

    // Several patterns; a name without its pattern is dropped; null and empty.
    EXPECT_EQ(Names(ParseBarFilter(u"Traces|*.qtf; *.QTF ;*.tmp|Odd")),
              (std::vector<std::u16string>{u"Traces", u"  *.qtf", u"  *.QTF", u"  *.tmp"}));
    // No filter at all, an empty one and one of bars alone give an empty list, not an entry with
    // an empty name.
    EXPECT_TRUE(ParseFilter(nullptr).empty());
    EXPECT_TRUE(ParseBarFilter(u"").empty());
    EXPECT_TRUE(ParseBarFilter(u"||").empty());
}

TEST(FileDialogRules, PatternsAndDefaultExtensions) {
    // The rows show that case is ignored and the pattern must cover the whole name, so
    // "trace.qtf.bak" fails "*.qtf". "*" may stand for nothing, as in ".qtf", and "?" takes
    // exactly one character. "*.*" also takes "README", which has no dot.
    struct Match {
        const char16_t* name;
        const char16_t* pattern;
        bool matches;
    } matches[] = {
        {u"trace.qtf", u"*.qtf", true},   {u"TRACE.QTF", u"*.qtf", true},   {u"trace.qtf.bak", u"*.qtf", false},
        {u"README", u"*.*", true},        {u"a.b", u"?.b", true},           {u"ab.b", u"?.b", false},
        {u"x.hcn", u"*.h*", true},        {u"x.cmf", u"*.h*", false},       {u".qtf", u"*.qtf", true},
    };
    for (auto& m : matches)
        EXPECT_EQ(MatchesPattern(m.name, m.pattern), m.matches) << qx::ToUtf8(m.name) << " " << qx::ToUtf8(m.pattern);

    // The filter column holds the patterns of the chosen type. A plain extension there wins over
    // defExt, one with wildcards falls back to it, and a null defExt turns the whole step off. A
    // dot in defExt is not doubled, a dot in a folder name does not count as an extension, and an
    // empty name stays empty.
    struct Ext {
        const char16_t* typed;
        LPCWSTR defExt;
        std::vector<std::u16string> filter;
        const char16_t* result;
    } exts[] = {
        {u"report", u"csv", {u"*.csv"}, u"report.csv"},
        {u"report", u"csv", {u"*.*"}, u"report.csv"},
        {u"report", u"csv", {u"*.txt"}, u"report.txt"}, // the chosen type's extension wins
        {u"report", u"csv", {u"*.t?t"}, u"report.csv"},
        {u"report", nullptr, {u"*.txt"}, u"report"},     // no default: nothing appended
        {u"report.txt", u"csv", {u"*.csv"}, u"report.txt"},
        {u"dir.d\\report", u".pcap", {}, u"dir.d\\report.pcap"},
        {u"", u"csv", {}, u""},
    };
    for (auto& e : exts)
        EXPECT_EQ(WithDefaultExtension(e.typed, e.defExt, e.filter), e.result) << qx::ToUtf8(e.typed);
}

TEST(FileDialogRules, ChecksOnOkAgainstRealFiles) {
    TempDir dir;
    std::ofstream(dir.path / "present.hmp") << "x";
    std::ofstream(dir.path / "locked.hmp") << "x";
    // Leaves the owner only the right to read, which is what the ReadOnly row relies on.
    fs::permissions(dir.path / "locked.hmp", fs::perms::owner_read);
    fs::create_directory(dir.path / "sub");
    // The folder of "new.hmp" exists and that of "nope/new.hmp" does not, which separates
    // FileMissing from PathMissing.
    std::u16string present = dir.Win("present.hmp"), locked = dir.Win("locked.hmp"), missing = dir.Win("new.hmp"),
                   noFolder = dir.Win("nope/new.hmp");
    // Where several checks could fail, the row fixes which one is reported: a missing folder
    // before a missing file, and read-only before the overwrite question. That question belongs to
    // saving only; the same flag on open accepts. A malformed name is refused even with no flags,
    // while OFN_NOVALIDATE lets a missing file through.
    struct Case {
        DWORD flags;
        bool save;
        std::u16string path;
        OkCheck expected;
    } cases[] = {
        {OFN_FILEMUSTEXIST, false, present, OkCheck::Accept},
        {OFN_FILEMUSTEXIST, false, missing, OkCheck::FileMissing},
        {OFN_FILEMUSTEXIST, false, noFolder, OkCheck::PathMissing},
        {OFN_PATHMUSTEXIST, false, missing, OkCheck::Accept},
        {OFN_PATHMUSTEXIST, true, noFolder, OkCheck::PathMissing},
        {0, true, noFolder, OkCheck::Accept},
        {OFN_OVERWRITEPROMPT, true, present, OkCheck::AskOverwrite},
        {OFN_OVERWRITEPROMPT, true, missing, OkCheck::Accept},
        {OFN_OVERWRITEPROMPT, false, present, OkCheck::Accept},
        {OFN_NOREADONLYRETURN | OFN_OVERWRITEPROMPT, true, locked, OkCheck::ReadOnly},
        {OFN_NOREADONLYRETURN, true, present, OkCheck::Accept},
        {OFN_FILEMUSTEXIST, false, dir.Win("sub"), OkCheck::FileMissing}, // a folder is not a file
        {0, true, dir.Win("bad|name.hmp"), OkCheck::InvalidName},
        {0, true, dir.Win() + u"\\", OkCheck::InvalidName},
        {OFN_NOVALIDATE | OFN_FILEMUSTEXIST, false, missing, OkCheck::Accept},
    };
    for (auto& c : cases)
        EXPECT_EQ(CheckChosenFile(c.flags, c.save, c.path), c.expected) << qx::ToUtf8(c.path) << " " << c.flags;
    // The full path goes in, but the text names only the file.
    EXPECT_EQ(CheckMessage(OkCheck::AskOverwrite, present), u"present.hmp already exists.\nDo you want to replace it?");
    EXPECT_TRUE(CheckMessage(OkCheck::Accept, present).empty());
}

TEST(FileDialogRules, ResultWrittenIntoTheRecord) {
    TempDir dir;
    std::u16string folder = dir.Win();
    WCHAR file[512] = u"old";
    // Too short for "result.csv" on purpose: 7 characters and the terminator fit, which gives
    // "result.".
    WCHAR title[8];
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 512;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = 8;
    ofn.lpstrDefExt = u"hmp";
    // Starts nonzero, so the 0 checked after the first call must have been written by it.
    DWORD err = 1;

    // The true is the read-only choice and comes back as OFN_READONLY. OFN_EXTENSIONDIFFERENT is
    // set because "csv" is not the default "hmp".
    ASSERT_TRUE(WriteResult(ofn, folder, {u"result.csv"}, true, &err));
    EXPECT_EQ(err, 0u);
    std::u16string full = folder + u"\\result.csv";
    EXPECT_EQ(std::u16string(file), full);
    EXPECT_EQ(ofn.nFileOffset, folder.size() + 1);
    EXPECT_EQ(std::u16string(file + ofn.nFileExtension), u"csv");
    EXPECT_EQ(std::u16string(title), u"result."); // cut to the title buffer
    EXPECT_TRUE(ofn.Flags & OFN_READONLY);
    EXPECT_TRUE(ofn.Flags & OFN_EXTENSIONDIFFERENT);

    // The folder already ends in a backslash, and the result must not get a second one.
    ASSERT_TRUE(WriteResult(ofn, folder + u"\\", {u"noext"}, false, &err));
    EXPECT_EQ(std::u16string(file), folder + u"\\noext");
    EXPECT_EQ(file[ofn.nFileExtension], 0) << "no extension: the offset of the terminator";
    // The flag was set by the call before, so it has to be cleared as well as set.
    EXPECT_FALSE(ofn.Flags & OFN_READONLY);
    ASSERT_TRUE(WriteResult(ofn, folder, {u"dot."}, false, &err));
    // A name ending in a dot gives 0, unlike a name with no dot, which gives the offset of the
    // terminator.
    EXPECT_EQ(ofn.nFileExtension, 0);

    // Several files: folder, names, double NUL.
    ofn.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER;
    // "b c.qtf" needs no quotes here, since the names are separated by NULs and not by spaces.
    ASSERT_TRUE(WriteResult(ofn, folder, {u"a.qtf", u"b c.qtf"}, false, &err));
    std::u16string expect = folder + std::u16string(1, 0) + u"a.qtf" + std::u16string(1, 0) + u"b c.qtf" +
                            std::u16string(2, 0);
    EXPECT_EQ(std::u16string(file, expect.size()), expect);
    EXPECT_EQ(ofn.nFileOffset, folder.size() + 1);
    // One file with multiselect is a plain full path.
    ASSERT_TRUE(WriteResult(ofn, folder, {u"a.qtf"}, false, &err));
    EXPECT_EQ(std::u16string(file), folder + u"\\a.qtf");

    // Too small: the size needed in the first WORD.
    WCHAR small[6];
    ofn.lpstrFile = small;
    ofn.nMaxFile = 6;
    EXPECT_FALSE(WriteResult(ofn, folder, {u"a.qtf"}, false, &err));
    EXPECT_EQ(err, (DWORD)FNERR_BUFFERTOOSMALL);
    // The folder, a backslash, 5 characters for "a.qtf" and the terminator: 20 + 1 + 5 + 1 = 27
    // for a folder of 20 characters.
    EXPECT_EQ((WORD)small[0], folder.size() + 7);
}

TEST(FileDialogRules, InitialFolderChoice) {
    TempDir dir;
    fs::create_directory(dir.path / "hmp");
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    std::u16string init = dir.Win("hmp");
    ofn.lpstrInitialDir = init.c_str();
    // lpstrFile is null here, so the existing initial folder decides alone.
    EXPECT_EQ(InitialFolder(ofn), init);
    // The folder of the name given wins over a missing initial folder.
    std::u16string missing = dir.Win("gone");
    ofn.lpstrInitialDir = missing.c_str();
    // "x.hmp" is never created; only its folder has to exist.
    std::u16string name = dir.Win("hmp/x.hmp");
    // lpstrFile needs a writable buffer, so the text is copied. The iterators leave out the
    // terminator, which is added by hand.
    std::vector<WCHAR> buf(name.begin(), name.end());
    buf.push_back(0);
    ofn.lpstrFile = buf.data();
    ofn.nMaxFile = (DWORD)buf.size();
    EXPECT_EQ(InitialFolder(ofn), init);
    // Neither: the current directory.
    ofn.lpstrFile = nullptr;
    WCHAR cwd[4096];
    DWORD n = GetCurrentDirectoryW(4096, cwd);
    // When the buffer is large enough, the count returned leaves out the terminator and is the
    // length of the text.
    EXPECT_EQ(InitialFolder(ofn), std::u16string(cwd, n));
    // A bare name is joined to the folder, and a path from the root ignores the folder and gets
    // backslashes. From "hmp", "..\x\.\y.hmp" goes up one level, then into "x", and the "." drops
    // out. Going up from the root stays at the root.
    EXPECT_EQ(ResolveName(init, u"a.hmp"), init + u"\\a.hmp");
    EXPECT_EQ(ResolveName(init, u"/tmp/b.hmp"), u"\\tmp\\b.hmp");
    EXPECT_EQ(ResolveName(init, u"..\\x\\.\\y.hmp"), dir.Win() + u"\\x\\y.hmp");
    EXPECT_EQ(ResolveName(u"\\", u"..\\.."), u"\\");
}

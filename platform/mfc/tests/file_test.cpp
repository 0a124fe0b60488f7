/*
 * Exercises the MFC file layer against real files in a scratch directory: raw and text files, file
 * search, and archives that carry values and objects. Each fixture test gets its own directory,
 * names files through P for the MFC calls, and uses Put, Get and L to prepare or inspect the same
 * files through the standard library. Failures that arrive as exceptions are turned into plain
 * cause codes by FileCause and ArchiveCause, so they compare like other values. Many tests close a
 * file or archive by ending a scope, because the bytes and the sharing state are checked right
 * afterwards.
 */
#include <afx.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class MfcFileTest : public ::testing::Test {
protected:
    // mkdtemp writes the unique name over the X characters, so the template has to be a writable
    // array and not a pointer to a literal.
    void SetUp() override {
        char tmpl[] = "/tmp/qx_mfcfile_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    // P gives the Windows form of a path, for the MFC calls and for comparing the names they
    // report. L gives the host form of the same path, for the standard library and stat. Swapping
    // them would name a different file or none.
    CString P(const std::string& name) const {
        std::u16string w = qx::WinPath(dir_ + "/" + name);
        return CString(w.c_str());
    }
    std::string L(const std::string& name) const { return dir_ + "/" + name; }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // bytes are on disk before the next line runs. Binary mode keeps the given line ends as they
    // are.
    void Put(const std::string& name, const std::string& bytes) {
        std::ofstream(L(name), std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(L(name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string dir_;
};

// The cause of the CFileException f throws, or -1 when it throws none.
int FileCause(const std::function<void()>& f, CString* name = nullptr) {
    try {
        f();
    } catch (CFileException* e) {
        // Delete may free the exception, so the cause and the name are copied out before it.
        int cause = e->m_cause;
        if (name) *name = e->m_strFileName;
        e->Delete();
        return cause;
    }
    return -1;
}

// Returns -1 when nothing is thrown. Only archive exceptions are caught here: a CFileException
// from the file below would escape and fail the test instead of passing for an archive cause.
int ArchiveCause(const std::function<void()>& f) {
    try {
        f();
    } catch (CArchiveException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

TEST_F(MfcFileTest, OpenReportsCausesAndHonoursModes) {
    CFile f;
    CFileException e;
    // Open reports failure through its return value and fills in e. The constructor further down
    // has no return value, so the same kind of failure comes as a thrown CFileException.
    EXPECT_FALSE(f.Open(P("missing.bin"), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e.m_lOsError, (LONG)ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(e.m_strFileName, P("missing.bin"));
    EXPECT_EQ(f.m_hFile, CFile::hFileNull);
    CString thrownName;
    // Here the directory is absent, not just the file, so modeCreate cannot help and the cause is
    // badPath instead of fileNotFound.
    EXPECT_EQ(FileCause([&] { CFile g(P("none/x.bin"), CFile::modeCreate | CFile::modeWrite); }, &thrownName),
              CFileException::badPath);
    EXPECT_EQ(thrownName, P("none/x.bin"));

    Put("data.bin", "0123456789");
    ASSERT_TRUE(f.Open(P("data.bin"), CFile::modeReadWrite | CFile::shareDenyWrite));
    EXPECT_NE((HANDLE)f, INVALID_HANDLE_VALUE);
    EXPECT_EQ(f.GetFilePath(), P("data.bin"));
    EXPECT_EQ(f.GetFileName(), CString(u"data.bin"));
    EXPECT_EQ(f.GetFileTitle(), CString(u"data"));
    // Another open for writing is refused while this one denies writers.
    EXPECT_EQ(FileCause([&] { CFile g(P("data.bin"), CFile::modeWrite | CFile::shareDenyNone); }),
              CFileException::sharingViolation);
    CFile reader;
    // The reader must itself tolerate writers, since f already holds write access. With
    // shareDenyWrite this open would conflict with f.
    EXPECT_TRUE(reader.Open(P("data.bin"), CFile::modeRead | CFile::shareDenyNone));
    reader.Close();
    f.Close();
    f.Close(); // closing a closed file is harmless

    // modeCreate truncates unless modeNoTruncate is given.
    {
        CFile keep(P("data.bin"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        EXPECT_EQ(keep.GetLength(), 10u);
    }
    {
        // The exclusive open has to end with this scope, or the open of the same file below would
        // be a sharing violation.
        CFile fresh(P("data.bin"), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        EXPECT_EQ(fresh.GetLength(), 0u);
        // The destructor closes, releasing the exclusive open.
    }
    CFile again(P("data.bin"), CFile::modeRead);
    EXPECT_EQ(again.GetLength(), 0u);
}

TEST_F(MfcFileTest, ReadWriteSeekAndErrors) {
    CFile f(P("rw.bin"), CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyNone);
    f.Write("hello world", 11);
    EXPECT_EQ(f.GetPosition(), 11u);
    f.SeekToBegin();
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, 5), 5u);
    EXPECT_EQ(std::string(buf, 5), "hello");
    // Five bytes back from the end of 11 is position 6, the start of "world". The next read asks
    // for 16 bytes and gets the 5 that are left, so a short count is no error.
    EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u); // the end
    EXPECT_EQ(f.SeekToEnd(), 11u);
    // The position is 11, so 100 back would land at -89, before the start of the file.
    EXPECT_EQ(FileCause([&] { f.Seek(-100, CFile::current); }), CFileException::badSeek);
    // Cuts "hello world" to its first four bytes, the "hell" that Get finds after the close.
    f.SetLength(4);
    EXPECT_EQ(f.GetLength(), 4u);
    // Locks bytes 0 and 1. The second open asks for byte 1 and is refused although it belongs to
    // the same process, because a lock belongs to the open file. Once f unlocks, the same request
    // succeeds.
    f.LockRange(0, 2);
    CFile other(P("rw.bin"), CFile::modeReadWrite | CFile::shareDenyNone);
    EXPECT_EQ(FileCause([&] { other.LockRange(1, 1); }), CFileException::lockViolation);
    f.UnlockRange(0, 2);
    other.LockRange(1, 1);
    other.UnlockRange(1, 1);
    f.Flush();
    f.Close();
    EXPECT_EQ(Get("rw.bin"), "hell");

    CFile ro(P("rw.bin"), CFile::modeRead | CFile::shareDenyNone);
    // The refusal comes from the mode the file was opened with, not from the file's attributes:
    // the same file opens for writing just below.
    EXPECT_EQ(FileCause([&] { ro.Write("x", 1); }), CFileException::accessDenied);
    CFile wo(P("rw.bin"), CFile::modeWrite | CFile::shareDenyNone);
    EXPECT_EQ(FileCause([&] { wo.Read(buf, 1); }), CFileException::accessDenied);
}

TEST_F(MfcFileTest, StaticOperationsAndStatus) {
    Put("a.txt", "12345");
    CFile::Rename(P("a.txt"), P("b.txt"));
    EXPECT_TRUE(fs::exists(L("b.txt")));
    EXPECT_EQ(FileCause([&] { CFile::Rename(P("a.txt"), P("c.txt")); }), CFileException::fileNotFound);
    Put("c.txt", "");
    // Rename does not replace an existing target, even an empty one.
    EXPECT_EQ(FileCause([&] { CFile::Rename(P("b.txt"), P("c.txt")); }), CFileException::accessDenied);

    CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus(P("b.txt"), st));
    EXPECT_EQ(st.m_size, 5u);
    EXPECT_EQ(st.m_attribute, (BYTE)CFile::archive);
    EXPECT_EQ(CString(st.m_szFullName), P("b.txt"));
    EXPECT_GT(st.m_mtime.GetTime(), 0);
    EXPECT_FALSE(CFile::GetStatus(P("none.txt"), st));

    st.m_attribute = CFile::readOnly;
    st.m_mtime = CTime(1000000000);
    // A zero time asks SetStatus to leave that stamp as it is, so only the modification time
    // changes here.
    st.m_atime = CTime();
    CFile::SetStatus(P("b.txt"), st);
    struct stat sb;
    ASSERT_EQ(stat(L("b.txt").c_str(), &sb), 0);
    EXPECT_EQ(sb.st_mtime, 1000000000);
    // 0222 is the write bits of owner, group and others; readOnly has to clear all three.
    EXPECT_EQ(sb.st_mode & 0222, 0u);
    EXPECT_EQ(FileCause([&] { CFile::Remove(P("b.txt")); }), CFileException::accessDenied);
    // The read-only attribute made Remove fail above, so it is lifted first. The file must go, as
    // the last Remove expects fileNotFound.
    st.m_attribute = CFile::normal;
    st.m_mtime = CTime();
    CFile::SetStatus(P("b.txt"), st);
    CFile::Remove(P("b.txt"));
    EXPECT_FALSE(fs::exists(L("b.txt")));
    EXPECT_EQ(FileCause([&] { CFile::Remove(P("b.txt")); }), CFileException::fileNotFound);

    // Without modeCreate this opens the existing empty c.txt. The status is then asked of the open
    // file, and must count the three bytes just written though nothing was flushed explicitly.
    CFile f(P("c.txt"), CFile::modeWrite);
    f.Write("abc", 3);
    ASSERT_TRUE(f.GetStatus(st));
    EXPECT_EQ(st.m_size, 3u);
    EXPECT_EQ(CString(st.m_szFullName), P("c.txt"));
}

TEST_F(MfcFileTest, StdioTextLinesInCodePage1252) {
    {
        CStdioFile out(P("t.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        out.WriteString(u"caf\u00e9 \u20ac\n");
        out.WriteString(u"second\n\nlast");
    }
    // In code page 1252 the e with acute is E9 and the euro sign is 80, one byte each. Text mode
    // writes each '\n' as "\r\n", and the last line gets no end because none was written.
    EXPECT_EQ(Get("t.txt"), "caf\xE9 \x80\r\nsecond\r\n\r\nlast");

    CStdioFile in(P("t.txt"), CFile::modeRead | CFile::shareDenyNone);
    CString line;
    std::vector<CString> lines;
    // ReadString returns false only when nothing is left to read. An empty line still counts as a
    // line, and so does the last one without a line end.
    while (in.ReadString(line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<CString>{u"caf\u00e9 \u20ac", u"second", u"", u"last"}));
    EXPECT_FALSE(in.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());

    // The buffer form keeps the line end and cuts long lines.
    in.SeekToBegin();
    // The count of 5 includes the terminating null, so a call yields four characters at most. The
    // first gives the four letters before the space; the second stops early, after the '\n'.
    WCHAR buf[5];
    ASSERT_NE(in.ReadString(buf, 5), nullptr);
    EXPECT_EQ(CString(buf), CString(u"caf\u00e9"));
    ASSERT_NE(in.ReadString(buf, 5), nullptr);
    EXPECT_EQ(CString(buf), CString(u" \u20ac\n"));
    // Six characters plus "\r\n" make 8 bytes in the file, although the two calls handed out only
    // 7 characters.
    EXPECT_EQ(in.GetPosition(), 8u); // where the text stands, not where the file was read to
    in.Close();

    // Binary mode: '\n' stays '\n', and a "\r\n" line still reads without its end.
    Put("mixed.txt", "one\r\ntwo\nthree\rX");
    CStdioFile bin(P("mixed.txt"), CFile::modeRead | CFile::typeBinary);
    lines.clear();
    while (bin.ReadString(line))
        lines.push_back(line);
    // A lone '\r' does not end a line, so it stays inside the third one.
    EXPECT_EQ(lines, (std::vector<CString>{u"one", u"two", u"three\rX"}));
    CStdioFile bout(P("b.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    bout.WriteString(u"a\nb\n");
    bout.Close();
    EXPECT_EQ(Get("b.txt"), "a\nb\n");
}

TEST_F(MfcFileTest, StdioReadThenWriteStaysInPlace) {
    Put("rw.txt", "line1\r\nline2\r\n");
    CStdioFile f(P("rw.txt"), CFile::modeReadWrite);
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, CString(u"line1"));
    // Reading "line1\r\n" leaves the text position at 7, even if more was buffered. "LINE2\n"
    // grows to 7 bytes in text mode, exactly the length of the line it replaces, so nothing
    // shifts.
    f.WriteString(u"LINE2\n"); // overwrites the second line where reading stopped
    f.Close();
    EXPECT_EQ(Get("rw.txt"), "line1\r\nLINE2\r\n");
}

TEST_F(MfcFileTest, FindWalksEntries) {
    Put("b.hcn", "123");
    Put("a.hcn", "1");
    Put("c.txt", "");
    fs::create_directory(L("sub.hcn"));
    CFileFind finder;
    EXPECT_FALSE(finder.FindFile(P("*.none")));
    ASSERT_TRUE(finder.FindFile(P("*.hcn")));
    std::vector<CString> names, paths;
    BOOL more = TRUE;
    while (more) {
        // FindFile only starts the search; an entry becomes current with FindNextFile, whose
        // result tells whether another follows. The entry is therefore read after the call even
        // when it returned FALSE, or the last match would be lost.
        more = finder.FindNextFile();
        names.push_back(finder.GetFileName());
        paths.push_back(finder.GetFilePath());
        if (finder.GetFileName() == CString(u"b.hcn")) {
            EXPECT_EQ(finder.GetLength(), 3u);
            EXPECT_EQ(finder.GetFileTitle(), CString(u"b"));
            EXPECT_FALSE(finder.IsDirectory());
            FILETIME ft;
            EXPECT_TRUE(finder.GetLastWriteTime(&ft));
            CTime t;
            EXPECT_TRUE(finder.GetLastWriteTime(t));
            EXPECT_GT(t.GetTime(), 0);
        }
        if (finder.GetFileName() == CString(u"sub.hcn")) {
            EXPECT_TRUE(finder.IsDirectory());
        }
    }
    // The last entry stays current after FindNextFile said there are no more.
    EXPECT_EQ(names, (std::vector<CString>{u"a.hcn", u"b.hcn", u"sub.hcn"}));
    EXPECT_EQ(paths[0], P("a.hcn"));
    EXPECT_EQ(finder.GetRoot(), CString(qx::WinPath(dir_).c_str()));
    EXPECT_FALSE(finder.FindNextFile());

    ASSERT_TRUE(finder.FindFile(P("*")));
    // The first match of "*" is a dot entry, so code that walks a whole directory has to skip
    // those.
    finder.FindNextFile();
    EXPECT_TRUE(finder.IsDots());
    finder.Close();
    EXPECT_EQ(finder.GetFileName(), CString());
}

// A small serialisable class for the object round trip.
class Shape : public CObject {
    DECLARE_SERIAL(Shape)
public:
    int m_corners = 0;
    CString m_name;
    // Loading must read the fields in the order they were stored, since the stream carries no
    // field names.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_corners << m_name;
        else
            ar >> m_corners >> m_name;
    }
};
IMPLEMENT_SERIAL(Shape, CObject, 1)

TEST_F(MfcFileTest, ArchiveRoundTripsValuesAndObjects) {
    // 300 characters do not fit a one-byte length, so this string takes the longer length form in
    // the archive.
    CString longText(u'x', 300);
    {
        CFile f(P("doc.bin"), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        EXPECT_TRUE(ar.IsStoring());
        EXPECT_EQ(ar.GetFile(), &f);
        Shape tri;
        tri.m_corners = 3;
        tri.m_name = u"tri\u00e4ngel";
        ar << BYTE(0xAB) << WORD(0xBEEF) << DWORD(0xDEADBEEF) << LONG(-5) << int(-7) << 1.5f << -2.25
           << CString(u"Gr\u00fc\u00dfe") << longText << CString();
        ar << &tri << &tri << (const CObject*)nullptr;
        ar.Write("raw", 3);
        ar.WriteString(u"text line\n");
        // Close writes out what the archive still buffers, and has to come while f is open.
        // Declaring ar after f also makes it the first to be destroyed.
        ar.Close();
    }
    std::string bytes = Get("doc.bin");
    // The low byte comes first: one byte for the BYTE, EF BE for the WORD, EF BE AD DE for the
    // DWORD, and FB FF FF FF for -5, which makes 1 + 2 + 4 + 4 = 11.
    EXPECT_EQ(bytes.substr(0, 11), std::string("\xAB\xEF\xBE\xEF\xBE\xAD\xDE\xFB\xFF\xFF\xFF", 11));

    CFile f(P("doc.bin"), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    BYTE b;
    WORD w;
    DWORD dw;
    LONG l;
    int i;
    float fl;
    double d;
    CString s1, s2, s3;
    // Plain values carry no type mark, so the types and their order must repeat the storing side
    // exactly.
    ar >> b >> w >> dw >> l >> i >> fl >> d >> s1 >> s2 >> s3;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(dw, 0xDEADBEEFu);
    EXPECT_EQ(l, -5);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(fl, 1.5f);
    EXPECT_EQ(d, -2.25);
    EXPECT_EQ(s1, CString(u"Gr\u00fc\u00dfe"));
    EXPECT_EQ(s2, longText);
    EXPECT_TRUE(s3.IsEmpty());
    Shape* p1 = nullptr;
    Shape* p2 = nullptr;
    // Starts as a non-null value, so that the null seen later can only have come from the archive.
    CObject* none = reinterpret_cast<CObject*>(1);
    ar >> p1 >> p2 >> none;
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p1->m_corners, 3);
    EXPECT_EQ(p2->m_name, CString(u"tri\u00e4ngel"));
    EXPECT_EQ(none, nullptr);
    delete p1;
    delete p2;
    char raw[3];
    EXPECT_EQ(ar.Read(raw, 3), 3u);
    EXPECT_EQ(std::string(raw, 3), "raw");
    CString line;
    EXPECT_TRUE(ar.ReadString(line));
    EXPECT_EQ(line, CString(u"text line"));
    // At the end of the data ReadString just returns false, while the typed extraction below
    // throws. Storing into a loading archive throws as well, with readOnly as the cause.
    EXPECT_FALSE(ar.ReadString(line));
    EXPECT_EQ(ArchiveCause([&] { ar >> dw; }), CArchiveException::endOfFile);
    EXPECT_EQ(ArchiveCause([&] { ar << dw; }), CArchiveException::readOnly);
}

TEST_F(MfcFileTest, ArchiveRefusesDamagedInput) {
    // The explicit lengths keep zero bytes inside the strings. Some literals are split after an
    // escape because a following letter such as 'a' would be taken as another hex digit.
    struct Case {
        std::string bytes;
        bool object; // read an object, else a string
        int cause;
    } cases[] = {
        {std::string("\x05"
                     "ab",
                     3),
         false, CArchiveException::endOfFile}, // 8-bit string cut short
        {std::string("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 9), false, CArchiveException::endOfFile}, // huge
        {std::string("\xFF\xFF\x01\x00\x05\x00Nopes", 11), true,
         CArchiveException::badClass},                                   // unknown class
        {std::string("\x03\x80", 2), true, CArchiveException::badIndex}, // class never seen
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "bad" + std::to_string(n++);
        Put(name, c.bytes);
        CFile f(P(name), CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        int cause = ArchiveCause([&] {
            if (c.object) {
                // A null class accepts an object of any class. The delete covers the case where
                // the read wrongly succeeds.
                delete ar.ReadObject(nullptr);
            } else {
                CString s;
                ar >> s;
            }
        });
        EXPECT_EQ(cause, c.cause) << name;
    }

    // An 8-bit string from an older file reads in code page 1252.
    Put("ansi", std::string("\x04"
                            "caf\xE9",
                            5));
    CFile f(P("ansi"), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    CString s;
    ar >> s;
    EXPECT_EQ(s, CString(u"caf\u00e9"));
}

TEST_F(MfcFileTest, ArchiveFlushLeavesTheFileAtTheArchivePosition) {
    Put("pos.bin", "0123456789");
    CFile f(P("pos.bin"), CFile::modeRead);
    {
        CArchive ar(&f, CArchive::load);
        BYTE b;
        ar >> b >> b;
        // Loading fills the archive's buffer ahead of what was extracted. Flush moves the file
        // back to the first byte not consumed, here 2, so that others can read on from f.
        ar.Flush();
        EXPECT_EQ(f.GetPosition(), 2u);
    }
    CFile out(P("out.bin"), CFile::modeCreate | CFile::modeReadWrite);
    {
        // With a 16-byte buffer the 100-byte write cannot be held whole, while the small values
        // around it can. Nothing may be lost between the two ways: 4 + 100 + 2 = 106.
        CArchive ar(&out, CArchive::store, 16);
        std::string big(100, 'z');
        ar << DWORD(1);
        ar.Write(big.data(), UINT(big.size()));
        ar << WORD(2);
    } // the destructor flushes
    EXPECT_EQ(out.GetLength(), 106u);
}

} // namespace

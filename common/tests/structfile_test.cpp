/*
 * Drives CStructFile through images built byte by byte and through real files in a temporary
 * folder. Rubric makes one record, BodyWithRecords puts records behind the 25 fixed bytes of a
 * body and a length word, and FileImage sets the 42-byte header in front. The tests feed these to
 * Load, LoadImage or SetBody, change items and records, and compare the resulting bytes, offsets
 * and fault codes. Many of them first set a text or clear the modified flag, so that a refused
 * call can be told from one that changed the object.
 */
#include "structfile.h"

#include "hxcfgconfigwrap.h"
#include "structfile_io.h"

#include "win/codepage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

namespace {

// Owns a fresh folder for one test and removes it with its contents at the end, also when an
// assertion leaves the test early.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "structfile-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in tmpl itself, which is why the
        // path is taken from tmpl afterwards.
        char* made = mkdtemp(tmpl.data());
        EXPECT_NE(made, nullptr);
        path_ = tmpl;
    }
    ~TempDir() {
        // The error code overloads keep the destructor from throwing when the clean-up fails.
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    std::string File(const char* name) const { return (fs::path(path_) / name).string(); }
    // Counts files and folders directly inside, without descending, which is enough to show a
    // temporary file left beside a saved one.
    size_t EntryCount() const {
        size_t n = 0;
        for (auto& e : fs::directory_iterator(path_)) {
            (void)e;
            ++n;
        }
        return n;
    }

private:
    std::string path_;
};

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty, so a missing file shows up as a failed
    // comparison.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Writes the low byte first whatever the host's byte order, and grows the buffer with zeros when
// the field lies past its end.
void PutW(Bytes& b, size_t at, WORD v) {
    if (b.size() < at + 2) b.resize(at + 2);
    b[at] = BYTE(v);
    b[at + 1] = BYTE(v >> 8);
}
void PutD(Bytes& b, size_t at, DWORD v) {
    if (b.size() < at + 4) b.resize(at + 4);
    for (int i = 0; i < 4; ++i)
        b[at + i] = BYTE(v >> (8 * i));
}
WORD GetW(const BYTE* p) {
    return WORD(p[0] | (p[1] << 8));
}
DWORD GetD(const BYTE* p) {
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

// A record of the block file: length, block id, instance, payload.
Bytes Rubric(WORD id, BYTE instance, const Bytes& payload) {
    Bytes r;
    // The length counts its own five header bytes, so a payload of {1, 2, 3} gives 8.
    PutW(r, 0, WORD(5 + payload.size()));
    PutW(r, 2, id);
    r.push_back(instance);
    r.insert(r.end(), payload.begin(), payload.end());
    return r;
}

// Each byte differs from its neighbour, so a payload shifted by even one byte fails the
// comparison.
Bytes Seq(size_t n, BYTE start = 0) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = BYTE(start + i);
    return b;
}

// A file: header with the version word, then the body image as given.
Bytes FileImage(DWORD version, const Bytes& bodyImage) {
    // The 42 bytes are a two-byte header length, four bytes of version and 36 bytes of type text;
    // the zero fill terminates the shorter text.
    Bytes f(42, 0);
    PutW(f, 0, 42);
    PutD(f, 2, version);
    memcpy(f.data() + 6, "Test type", 9);
    f.insert(f.end(), bodyImage.begin(), bodyImage.end());
    return f;
}

// A body image (length word + body) with a record list at offset 25.
Bytes BodyWithRecords(const std::vector<Bytes>& records, WORD storedCount) {
    Bytes body(25, 0);
    // The fixed part holds three offsets: the data item's at 1, the text's at 5 and the record
    // list's at 9. Offsets count from behind the length word, and those left at 0 mean no such
    // item.
    PutD(body, 9, 25);
    // The count is stored as the caller gives it, so it can disagree with the records that follow.
    PutW(body, 25, storedCount);
    for (auto& r : records)
        body.insert(body.end(), r.begin(), r.end());
    Bytes image;
    PutD(image, 0, DWORD(body.size()));
    image.insert(image.end(), body.begin(), body.end());
    return image;
}

// GetBodyLength leaves out the four-byte length word in front, while the copy includes it.
Bytes BodyOf(const CStructFile& f) {
    const BYTE* b = f.GetBody();
    return Bytes(b, b + f.GetBodyLength() + 4);
}

// Walks with NextRecord, passing null to get the first record, and stops early if the walk ends
// before the count does.
std::vector<WORD> RecordIds(const CStructFile& f) {
    std::vector<WORD> ids;
    const BYTE* r = nullptr;
    for (int i = 0; i < f.GetRecordCount(); ++i) {
        r = f.NextRecord(r);
        if (!r) break;
        ids.push_back(GetW(r + 2));
    }
    return ids;
}

class DerivedFile : public CStructFile {
public:
    LPCSTR GetFileType() const override { return "Derived type of exactly 35 chars.."; }
};

} // namespace

TEST(StructFile, NewObjectSavesTheEmptyBody) {
    TempDir dir;
    CStructFile f;
    EXPECT_EQ(f.GetBodyLength(), 25u);
    EXPECT_FALSE(f.IsModified());
    std::string path = dir.File("empty.hcn");
    ASSERT_TRUE(f.Save(path.c_str()));
    Bytes expected(42, 0);
    PutW(expected, 0, 42);
    PutD(expected, 2, 0x00030000);
    const char* type = "- Tarvo GmbH. Unknown file type-";
    memcpy(expected.data() + 6, type, strlen(type));
    PutD(expected, 42, 25);
    // The whole file is 42 header bytes, the length word and 25 zero bytes of body, 71 in all.
    expected.resize(71, 0);
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_STREQ(f.GetPath(), path.c_str());
    EXPECT_EQ(dir.EntryCount(), 1u) << "no temporary file stays behind";

    DerivedFile d;
    ASSERT_TRUE(d.Save(path.c_str()));
    Bytes saved = ReadBytes(path);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved.data() + 6)), d.GetFileType());
    EXPECT_EQ(saved[41], 0) << "the type field keeps its terminator";
}

TEST(StructFile, LoadAcceptsLayouts2To4AndRefusesTheRest) {
    TempDir dir;
    std::string path = dir.File("v.hcn");
    Bytes body = BodyWithRecords({Rubric(7, 1, {1, 2, 3})}, 1);
    // The upper half of the version word decides: 0x0003FFFF loads as layout 3 and 0x00040001 as
    // layout 4, whatever the lower half holds.
    struct Case {
        DWORD version;
        BOOL loads;
    } cases[] = {{0x00010000, FALSE}, {0x00020000, TRUE},  {0x00030000, TRUE}, {0x0003FFFF, TRUE},
                 {0x00040001, TRUE},  {0x00050000, FALSE}, {0xFFFFFFFF, FALSE}};
    for (auto& c : cases) {
        WriteBytes(path, FileImage(c.version, body));
        CStructFile f;
        f.SetText("kept");
        EXPECT_EQ(f.Load(path.c_str()), c.loads) << std::hex << c.version;
        EXPECT_EQ(f.GetLoadFault(),
                  c.loads ? CStructFile::LoadFault::kNone : CStructFile::LoadFault::kBadLayout)
            << std::hex << c.version;
        // The flag is clear even after a refused load, although SetText had changed the body
        // before it.
        EXPECT_FALSE(f.IsModified());
        EXPECT_EQ(DWORD{f.GetHeader().dwVersion}, c.version)
            << "the header is read whatever the version"; // packed: by value
        if (c.loads) {
            EXPECT_EQ(BodyOf(f), body);
            EXPECT_STREQ(f.GetPath(), path.c_str());
        } else {
            CStringA text;
            EXPECT_TRUE(f.GetText(text));
            EXPECT_EQ(text, "kept") << "a refused version leaves the body as it was";
        }
    }
}

TEST(StructFile, LoadOfShortOrDamagedFiles) {
    TempDir dir;
    std::string path = dir.File("d.hcn");
    Bytes good = FileImage(0x00030000, BodyWithRecords({Rubric(7, 1, {1, 2, 3})}, 1));

    // Shorter than a header, or missing: the empty body and failure.
    WriteBytes(path, Bytes(good.begin(), good.begin() + 41));
    CStructFile f;
    f.SetText("gone");
    EXPECT_FALSE(f.Load(path.c_str()));
    EXPECT_EQ(f.GetLoadFault(), CStructFile::LoadFault::kCut);
    EXPECT_EQ(f.GetBodyLength(), 25u);
    // Set again, because the failed load above already emptied the body and the length check below
    // would otherwise prove nothing.
    f.SetText("gone");
    EXPECT_FALSE(f.Load(dir.File("missing.hcn").c_str()));
    EXPECT_EQ(f.GetLoadFault(), CStructFile::LoadFault::kUnreadable);
    EXPECT_EQ(f.GetBodyLength(), 25u);

    // A body length word below 29 gives the empty body; one that promises
    // more than the file holds is still taken so, and told as cut.
    Bytes small = FileImage(0x00030000, Bytes{28, 0, 0, 0});
    small.resize(small.size() + 28, 0xAA);
    // 46 is the header plus the length word. With 28 bytes behind it the promise of 28 is kept;
    // with 10 it is not, yet the load succeeds both times and only the fault code differs.
    for (size_t behind : {size_t(28), size_t(10)}) {
        small.resize(46 + behind, 0xAA);
        WriteBytes(path, small);
        EXPECT_TRUE(f.Load(path.c_str())) << behind;
        EXPECT_EQ(f.GetLoadFault(),
                  behind == 28 ? CStructFile::LoadFault::kNone : CStructFile::LoadFault::kCut)
            << behind;
        // The result is the empty body, length word 25 and 25 zeros, so none of the 0xAA filling
        // is taken over.
        EXPECT_EQ(BodyOf(f), (Bytes{25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }

    // Cut anywhere behind the header: the length word promises more than is
    // there (or is missing), so the load is refused and nothing is read.
    for (size_t cut = 42; cut < good.size(); ++cut) {
        // The first four cuts, 42 to 45 bytes, leave the length word itself incomplete; the later
        // ones cut into the body.
        WriteBytes(path, Bytes(good.begin(), good.begin() + long(cut)));
        CStructFile g;
        g.SetText("before");
        EXPECT_FALSE(g.Load(path.c_str())) << cut;
        EXPECT_EQ(g.GetLoadFault(), CStructFile::LoadFault::kCut) << cut;
        CStringA text;
        g.GetText(text);
        EXPECT_EQ(text, "before") << cut;
    }
    // Bytes behind the body are ignored.
    Bytes longer = good;
    longer.push_back(0x55);
    WriteBytes(path, longer);
    EXPECT_TRUE(f.Load(path.c_str()));
    EXPECT_EQ(f.GetLoadFault(), CStructFile::LoadFault::kNone);
    // The 46 bytes are the header and the length word. Comparing with good, not longer, shows that
    // the extra byte was not counted.
    EXPECT_EQ(f.GetBodyLength() + 46, good.size());
    // A header too short for its body length word is cut whatever its layout.
    Bytes noLength = FileImage(0x00090000, {});
    // One byte short of header and length word. Layout 9 would be refused too, so the kCut below
    // shows that the size is checked before the version.
    noLength.resize(45);
    EXPECT_FALSE(f.LoadImage(noLength.data(), noLength.size()));
    EXPECT_EQ(f.GetLoadFault(), CStructFile::LoadFault::kCut);
    EXPECT_FALSE(f.LoadImage(nullptr, 100));
    EXPECT_EQ(f.GetLoadFault(), CStructFile::LoadFault::kCut);
}

// The file type read from a header alone: the text up to the first NUL, with
// '?' for what is not printable; no type from a file without a block file's
// header.
TEST(StructFile, FileTypeIsReadFromTheHeaderAlone) {
    TempDir dir;
    const std::string path = dir.File("t.bin");
    const std::u16string wide = qx::FromUtf8(path);
    Bytes full = FileImage(0x00030000, {});
    memcpy(full.data() + 6, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 36); // no NUL
    Bytes odd = FileImage(0x00030000, {});
    // Six bytes with the NUL replace only part of "Test type"; "ype" remains behind the NUL and
    // must not appear in the result.
    memcpy(odd.data() + 6, "a\tb\351c", 6); // with its NUL
    Bytes otherLength = FileImage(0x00030000, {});
    otherLength[0] = 43;
    Bytes highByte = FileImage(0x00030000, {});
    // The length becomes 256 + 42, with a low byte that is still 42, so a reader that looked at
    // one byte only would accept it.
    highByte[1] = 1;
    Bytes shortHeader = FileImage(0x00030000, {});
    shortHeader.pop_back();
    const struct {
        const char* what;
        Bytes bytes;
        bool found;
        std::string type;
    } cases[] = {
        {"a header alone", FileImage(0x00090000, {}), true, "Test type"},
        {"a whole file", FileImage(0x00030000, BodyWithRecords({Rubric(7, 1, {1})}, 1)), true, "Test type"},
        {"all 36 type bytes used", full, true, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
        {"unprintable characters", odd, true, "a?b?c"},
        {"a byte short of a header", shortHeader, false, ""},
        {"another header length", otherLength, false, ""},
        {"a header length over 255", highByte, false, ""},
        {"empty", {}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        // The old value shows that a failed read clears the output string.
        std::string type = "stale";
        // Cleared for each case, so an error code left by the case before cannot satisfy the check
        // below.
        SetLastError(0);
        EXPECT_EQ(qx::structfile::ReadFileType(reinterpret_cast<LPCWSTR>(wide.c_str()), &type), c.found);
        EXPECT_EQ(type, c.type);
        if (!c.found) {
            EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_FORMAT));
        }
    }
    std::string type;
    const std::u16string missing = qx::FromUtf8(dir.File("missing.bin"));
    EXPECT_FALSE(qx::structfile::ReadFileType(reinterpret_cast<LPCWSTR>(missing.c_str()), &type));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(StructFile, ItemsKeepTheirOrderAndOffsets) {
    CStructFile f;
    ASSERT_TRUE(f.SetData(reinterpret_cast<const BYTE*>("DEV"), 3));
    ASSERT_TRUE(f.SetText("hello"));
    // data at 25 (2 + 3 bytes), text directly behind it at 30.
    const BYTE* body = f.GetBody() + 4;
    EXPECT_EQ(GetD(body + 1), 25u);
    EXPECT_EQ(GetD(body + 5), 30u);
    EXPECT_EQ(GetW(body + 30), 6);
    EXPECT_EQ(memcmp(body + 32, "hello", 6), 0);
    // 25 fixed bytes, then 2 + 3 for the data and 2 + 6 for the text with its NUL, 38 in all.
    EXPECT_EQ(f.GetBodyLength(), 25u + 5 + 8);

    // Start over with text and records first; the data item goes in front.
    CStructFile g;
    g.SetText("abc");
    Bytes r1 = Rubric(1, 1, {9, 9}), r2 = Rubric(2, 0, {});
    Bytes both = r1;
    both.insert(both.end(), r2.begin(), r2.end());
    ASSERT_TRUE(g.AddRecords(both.data(), 2));
    DWORD listBefore = GetD(g.GetBody() + 4 + 9);
    // The text "abc" takes 2 + 4 bytes from offset 25, so the list starts at 31.
    EXPECT_EQ(listBefore, 25u + 6) << "the list goes at the end of the body";
    // The new item takes 2 + 10 bytes in front, so the offsets of both the text and the list must
    // rise by 12.
    ASSERT_TRUE(g.SetData(reinterpret_cast<const BYTE*>("0123456789"), 10));
    body = g.GetBody() + 4;
    EXPECT_EQ(GetD(body + 1), 25u);
    EXPECT_EQ(GetD(body + 5), 25u + 12);
    EXPECT_EQ(GetD(body + 9), listBefore + 12);
    CStringA text;
    EXPECT_TRUE(g.GetText(text));
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(RecordIds(g), (std::vector<WORD>{1, 2}));

    // A shorter replacement moves everything back.
    ASSERT_TRUE(g.SetData(reinterpret_cast<const BYTE*>("x"), 1));
    int length = 0;
    const BYTE* data = g.GetData(&length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(data[0], 'x');
    ASSERT_TRUE(g.SetText("a much longer text"));
    EXPECT_TRUE(g.GetText(text));
    EXPECT_EQ(text, "a much longer text");
    EXPECT_EQ(RecordIds(g), (std::vector<WORD>{1, 2}));
    // The data now takes 3 bytes, the text 2 + 19 with its NUL, and the list a two-byte count and
    // its records.
    EXPECT_EQ(g.GetBodyLength(), 25u + 3 + 21 + 2 + r1.size() + r2.size());
    EXPECT_TRUE(g.IsModified());
}

TEST(StructFile, AddingRecordsRebuildsInCanonicalOrderWithinTheLimit) {
    CStructFile f;
    Bytes r1 = Rubric(10, 1, Bytes(100, 1));
    ASSERT_TRUE(f.AddRecords(r1.data(), 1));
    f.SetText("t");
    f.SetData(reinterpret_cast<const BYTE*>("dd"), 2);
    Bytes r2 = Rubric(11, 2, Bytes(3, 2));
    ASSERT_TRUE(f.AddRecords(r2.data(), 1));
    const BYTE* body = f.GetBody() + 4;
    // The first record list went in before the other items, yet the order is now data at 25, text
    // at 29 and list at 33; data and text take four bytes each.
    EXPECT_EQ(GetD(body + 1), 25u);
    EXPECT_EQ(GetD(body + 5), 29u);
    EXPECT_EQ(GetD(body + 9), 33u);
    EXPECT_EQ(f.GetRecordCount(), 2);
    EXPECT_EQ(f.GetBodyLength(), 33u + 2 + r1.size() + r2.size());
    EXPECT_EQ(RecordIds(f), (std::vector<WORD>{10, 11}));

    // Up to 0x50000 record bytes in all; beyond that nothing changes.
    Bytes big = Rubric(12, 0, Bytes(60000, 3));
    Bytes before = BodyOf(f);
    int added = 0;
    while (f.AddRecords(big.data(), 1))
        ++added;
    // The two small records take 113 of the 327680 bytes, which leaves room for five records of
    // 60005 bytes.
    EXPECT_EQ(added, int((0x50000 - r1.size() - r2.size()) / big.size()));
    Bytes full = BodyOf(f);
    EXPECT_FALSE(f.AddRecords(big.data(), 1));
    EXPECT_EQ(BodyOf(f), full);
    EXPECT_NE(full, before);

    EXPECT_FALSE(f.AddRecords(nullptr, 1));
    EXPECT_FALSE(f.AddRecords(big.data(), 0));
    Bytes zero(8, 0);
    EXPECT_FALSE(f.AddRecords(zero.data(), 1)) << "a record of length 0 is refused";
}

TEST(StructFile, InsertingIntoARecordMovesWhatFollows) {
    CStructFile f;
    const Bytes r1 = Rubric(10, 1, Seq(20));
    const Bytes r2 = Rubric(11, 2, Seq(7, 100));
    ASSERT_TRUE(f.AddRecords(r1.data(), 1));
    ASSERT_TRUE(f.AddRecords(r2.data(), 1));
    const DWORD listBefore = GetD(f.GetBody() + 4 + 9);
    const DWORD lengthBefore = f.GetBodyLength();

    BYTE* first = f.NextRecord(nullptr);
    // The offset counts from the start of the record, header included, so 9 lies behind the fourth
    // payload byte. The test goes on with the returned pointer, since first may no longer point
    // into the body.
    BYTE* grown = f.InsertRecordBytes(first, 9, 2);
    ASSERT_NE(grown, nullptr);
    // The length word grows with the record, from 25 to 27. The walk to the next record depends on
    // it.
    EXPECT_EQ(GetW(grown), r1.size() + 2);
    EXPECT_EQ(Bytes(grown + 5, grown + 9), Bytes(r1.begin() + 5, r1.begin() + 9));
    EXPECT_EQ(grown[9], 0);
    EXPECT_EQ(grown[10], 0);
    EXPECT_EQ(Bytes(grown + 11, grown + GetW(grown)), Bytes(r1.begin() + 9, r1.end()));
    const BYTE* second = f.NextRecord(grown);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Bytes(second, second + r2.size()), r2);
    EXPECT_EQ(f.GetRecordCount(), 2);
    EXPECT_EQ(f.GetBodyLength(), lengthBefore + 2);
    // The list still starts where it did; only what lies behind the inserted bytes moves.
    EXPECT_EQ(GetD(f.GetBody() + 4 + 9), listBefore);
    EXPECT_TRUE(f.IsModified());

    // At the very end of the last record, and refusals that change nothing.
    BYTE* last = f.InsertRecordBytes(f.NextRecord(f.NextRecord(nullptr)), WORD(r2.size()), 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(GetW(last), r2.size() + 1);
    EXPECT_EQ(last[r2.size()], 0);
    const Bytes kept = BodyOf(f);
    EXPECT_EQ(f.InsertRecordBytes(nullptr, 0, 1), nullptr);
    EXPECT_EQ(f.InsertRecordBytes(r1.data(), 0, 1), nullptr) << "a record outside the list";
    EXPECT_EQ(f.InsertRecordBytes(f.NextRecord(nullptr), 200, 1), nullptr) << "an offset past the record";
    // The record has 27 bytes by now, so the sum would not fit its 16-bit length word.
    EXPECT_EQ(f.InsertRecordBytes(f.NextRecord(nullptr), 5, 0xFFFF), nullptr) << "a length past 0xFFFF";
    EXPECT_EQ(BodyOf(f), kept);

    // The record list may not outgrow 0x50000 bytes.
    const Bytes big = Rubric(12, 0, Bytes(60000, 3));
    while (f.AddRecords(big.data(), 1)) {
    }
    size_t listBytes = 0;
    for (const BYTE* r = f.NextRecord(nullptr); r; r = f.NextRecord(r))
        listBytes += GetW(r);
    const Bytes full = BodyOf(f);
    // The list holds 27 + 13 bytes and five big records, 300065 in all, so room is 27615. Adding
    // that to the first record stays below 0xFFFF, so the refusal below comes from the list limit
    // and not from the record's length.
    const WORD room = WORD(0x50000 - listBytes);
    EXPECT_EQ(f.InsertRecordBytes(f.NextRecord(nullptr), 5, WORD(room + 1)), nullptr);
    EXPECT_EQ(BodyOf(f), full);
    if (room > 0) {
        EXPECT_NE(f.InsertRecordBytes(f.NextRecord(nullptr), 5, room), nullptr);
    }
}

TEST(StructFile, FindAndReplaceRecords) {
    CStructFile f;
    Bytes a = Rubric(5, 2, {1}), b = Rubric(5, 3, {2}), c = Rubric(6, 1, {3, 3});
    Bytes all = a;
    all.insert(all.end(), b.begin(), b.end());
    all.insert(all.end(), c.begin(), c.end());
    ASSERT_TRUE(f.AddRecords(all.data(), 3));
    BYTE* any = f.FindRecord(5, 0);
    ASSERT_NE(any, nullptr);
    // Byte 4 of a record is the instance and byte 5 the first payload byte.
    EXPECT_EQ(any[4], 2) << "instance 0 takes the first record of the id";
    BYTE* third = f.FindRecord(5, 3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third[5], 2);
    EXPECT_EQ(f.FindRecord(5, 4), nullptr);
    EXPECT_EQ(f.FindRecord(7, 0), nullptr);

    f.SetModified(FALSE);
    // Instance 9 is not in the list, so the replacement goes by the block id alone and brings its
    // own instance along.
    Bytes other = Rubric(5, 9, {7});
    EXPECT_TRUE(f.ReplaceRecord(other.data()));
    EXPECT_TRUE(f.IsModified());
    EXPECT_EQ(f.FindRecord(5, 9)[5], 7);
    // Eight bytes against the stored seven: a record is replaced only in place, and the old
    // payload stays after the refusal.
    Bytes longer = Rubric(6, 1, {1, 2, 3});
    EXPECT_FALSE(f.ReplaceRecord(longer.data()));
    EXPECT_EQ(f.FindRecord(6, 0)[5], 3);
}

TEST(StructFile, SavedFileReadsBackAndReplacesTheOldOne) {
    TempDir dir;
    std::string path = dir.File("cfg.hcn");
    // The old file is longer than the new one, so the size check below would reveal old bytes left
    // at the end.
    WriteBytes(path, Bytes(500, 0x77));
    chmod(path.c_str(), 0600); // a configuration with credentials stays private
    CStructFile f;
    f.SetData(reinterpret_cast<const BYTE*>("info"), 4);
    f.SetText("name");
    Bytes recs = Rubric(3, 1, {1, 2, 3});
    f.AddRecords(recs.data(), 1);
    ASSERT_TRUE(f.Save(path.c_str()));
    EXPECT_FALSE(f.IsModified());
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadBytes(path).size(), 46 + f.GetBodyLength());
    EXPECT_EQ(dir.EntryCount(), 1u);

    CStructFile g;
    ASSERT_TRUE(g.Load(path.c_str()));
    EXPECT_EQ(BodyOf(g), BodyOf(f));
    EXPECT_STREQ(g.GetHeader().szFileType, "- Tarvo GmbH. Unknown file type-");

    // The body image travels between objects as it is.
    Bytes image(g.GetBodyLength() + 4);
    EXPECT_FALSE(g.CopyBody(image.data(), DWORD(image.size() - 1)));
    ASSERT_TRUE(g.CopyBody(image.data(), DWORD(image.size())));
    // No size is passed here, so the constructor has only the image's own length word to go by;
    // the image must hold all that it promises.
    CStructFile h(image.data());
    EXPECT_EQ(BodyOf(h), image);
    EXPECT_FALSE(h.IsModified());
}

TEST(StructFile, FailedSavesKeepTheOldFile) {
    TempDir dir;
    std::string path = dir.File("ro.hcn");
    Bytes old(100, 0x42);
    WriteBytes(path, old);
    chmod(path.c_str(), 0444);
    CStructFile f;
    f.SetText("new");
    // This stands outside the root check further down, so it must hold for root too, whom the mode
    // bits alone would not stop.
    EXPECT_FALSE(f.Save(path.c_str()));
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_TRUE(f.IsModified());

    EXPECT_FALSE(f.Save(dir.File("no-such-folder/x.hcn").c_str()));
    EXPECT_FALSE(f.Save(dir.File("").c_str())) << "a folder is not a file";

    // Root may write into the folder despite its mode, so the case would prove nothing there.
    if (geteuid() != 0) {
        // A folder we may not write to: a writable file in it is written in place.
        std::string sub = dir.File("locked");
        fs::create_directory(sub);
        std::string inside = sub + "/p.hcn";
        WriteBytes(inside, old);
        // Without write permission no new file can be made beside the old one, which rules out
        // writing a temporary file there and renaming it.
        chmod(sub.c_str(), 0555);
        EXPECT_TRUE(f.Save(inside.c_str()));
        EXPECT_EQ(ReadBytes(inside), f.BuildFileImage());
        chmod(sub.c_str(), 0755);
    }
    // The two entries are ro.hcn and the folder locked; as root that folder is not made.
    EXPECT_EQ(dir.EntryCount(), geteuid() != 0 ? 2u : 1u) << "no temporary file stays behind";
}

// Names outside code page 1252 are reached through the wide forms.
TEST(StructFile, WidePathsReachAnyName) {
    TempDir dir;
    // The literal is split before the d because a hex escape takes in every hex digit that follows
    // it, and d is one.
    const char* name = "\xc5\x81\xc3\xb3"
                       "d\xc5\xba \xe8\xa8\xad\xe5\xae\x9a.hcn"; // "Łódź 設定.hcn"
    std::u16string wide = qx::WinPath(dir.File(name));
    CStructFile f;
    f.SetText("wide");
    ASSERT_TRUE(f.Save(wide.c_str()));
    EXPECT_EQ(std::u16string(f.GetPathW()), wide);
    EXPECT_EQ(ReadBytes(dir.File(name)), f.BuildFileImage()) << "the file has the name asked for";
    EXPECT_EQ(dir.EntryCount(), 1u);

    CStructFile g;
    ASSERT_TRUE(g.Load(wide.c_str()));
    EXPECT_EQ(BodyOf(g), BodyOf(f));
    EXPECT_EQ(std::u16string(g.GetPathW()), wide);
    CHxcfgConfigWrap w;
    EXPECT_EQ(w.LoadFile(wide.c_str()), 1);
    // The 8-bit form cannot name it.
    CStructFile a;
    EXPECT_FALSE(a.Load(g.GetPath()));
}

TEST(StructFile, HostileBodiesAreWalkedOnlyAsFarAsTheyHold) {
    Bytes good = Rubric(1, 1, {1});
    Bytes zero = {0, 0, 2, 0, 1};          // length 0
    Bytes tiny = {3, 0, 2, 0, 1};          // length below its own header
    Bytes past = {0xFF, 0x00, 4, 0, 1, 2}; // runs past the body
    struct Case {
        const char* what;
        std::vector<Bytes> records;
        WORD storedCount;
        int walkable;
    } cases[] = {
        {"count larger than the records", {good, good}, 9, 2},
        {"zero length ends the walk", {good, zero, good}, 3, 1},
        {"short length ends the walk", {good, tiny, good}, 3, 1},
        {"record past the end", {good, past}, 2, 1},
        {"nothing walkable", {zero}, 1, 0},
    };
    for (auto& c : cases) {
        CStructFile f;
        Bytes image = BodyWithRecords(c.records, c.storedCount);
        ASSERT_TRUE(f.SetBody(image.data(), image.size())) << c.what;
        EXPECT_EQ(f.GetRecordCount(), c.walkable) << c.what;
        int steps = 0;
        // The step limit turns a walk that does not end, as a zero length could cause, into a
        // failed test.
        for (const BYTE* r = f.NextRecord(nullptr); r; r = f.NextRecord(r))
            ASSERT_LT(++steps, 10) << c.what;
        // Id 4 occurs only in the record that runs past the end, so finding it would mean the
        // search goes further than the walk.
        EXPECT_EQ(f.FindRecord(4, 0), nullptr) << c.what;
        // Adding to such a list keeps what can be read and drops the rest.
        Bytes extra = Rubric(2, 0, {5});
        EXPECT_TRUE(f.AddRecords(extra.data(), 1)) << c.what;
        // The new count comes from the records that could be walked, not from the stored one: a
        // stored 9 with two good records becomes 3.
        EXPECT_EQ(f.GetRecordCount(), c.walkable + 1) << c.what;
        EXPECT_EQ(f.FindRecord(2, 0)[5], 5) << c.what;
    }

    // Item offsets and lengths that point outside the body count as absent.
    Bytes image(4 + 40, 0);
    PutD(image, 0, 40);
    // The body has 40 bytes, so offset 39 is inside it, but the two-byte length would need byte 40
    // as well.
    PutD(image, 4 + 1, 39); // data item whose length word would cross the end
    PutD(image, 4 + 5, 30); // text whose length runs past the end
    PutW(image, 4 + 30, 500);
    PutD(image, 4 + 9, 0x7FFFFFFF);
    CStructFile f;
    ASSERT_TRUE(f.SetBody(image.data(), image.size()));
    CStringA text;
    EXPECT_FALSE(f.GetText(text));
    EXPECT_EQ(f.GetData(nullptr), nullptr);
    EXPECT_EQ(f.GetRecordList(), nullptr);
    EXPECT_EQ(f.GetRecordCount(), 0);
    // GetItem checks the offset alone: 39 is the last byte of the body, 40 the first behind it.
    EXPECT_EQ(f.GetItem(40), nullptr);
    EXPECT_NE(f.GetItem(39), nullptr);
    // Setting items on such a body gives a readable one again.
    EXPECT_TRUE(f.SetText("ok"));
    EXPECT_TRUE(f.SetData(reinterpret_cast<const BYTE*>("d"), 1));
    EXPECT_TRUE(f.GetText(text));
    EXPECT_EQ(text, "ok");
    EXPECT_EQ(f.GetRecordList(), nullptr);

    // A sized image whose length word promises more than it holds is refused.
    Bytes cut = BodyWithRecords({good}, 1);
    cut.pop_back();
    EXPECT_FALSE(f.SetBody(cut.data(), cut.size()));
    EXPECT_TRUE(f.GetText(text));
}

TEST(StructFile, Version1BodiesAreTakenOverItemByItem) {
    // Version 1: text "ab", data {7, 8}, then a u8 count and the records.
    Bytes body(25, 0);
    PutD(body, 5, 25); // text first in this old image
    PutW(body, 25, 3);
    body.insert(body.end(), {'a', 'b', 0});
    // The text takes 2 + 3 bytes from 25, so the data starts at 30; with its 2 + 2 bytes the
    // record list starts at 34.
    PutD(body, 1, 30);
    PutW(body, 30, 2);
    body.insert(body.end(), {7, 8});
    PutD(body, 9, 34);
    body.push_back(3); // count 3, but only two records fit
    Bytes r1 = Rubric(4, 1, {1}), r2 = Rubric(5, 2, {2, 2});
    body.insert(body.end(), r1.begin(), r1.end());
    body.insert(body.end(), r2.begin(), r2.end());
    // These two bytes read as a record length of 9 with nothing behind it, so the promised third
    // record is dropped.
    body.insert(body.end(), {9, 0});
    Bytes image;
    PutD(image, 0, DWORD(body.size()));
    image.insert(image.end(), body.begin(), body.end());

    CStructFile f;
    ASSERT_TRUE(f.SetBodyVersion1(image.data(), image.size()));
    CStringA text;
    EXPECT_TRUE(f.GetText(text));
    EXPECT_EQ(text, "ab");
    int length = 0;
    const BYTE* data = f.GetData(&length);
    ASSERT_EQ(length, 2);
    EXPECT_EQ(data[1], 8);
    EXPECT_EQ(GetD(f.GetBody() + 4 + 1), 25u) << "data first, as every current body";
    EXPECT_EQ(RecordIds(f), (std::vector<WORD>{4, 5}));
    // The low byte of the new count is 2, the number of records taken over, not the 3 stored in
    // the old image.
    EXPECT_EQ(f.GetRecordList()[0], 2) << "a u16 count now";

    // One byte less than the length word promises is enough for a refusal.
    image.pop_back();
    EXPECT_FALSE(f.SetBodyVersion1(image.data(), image.size()));
}

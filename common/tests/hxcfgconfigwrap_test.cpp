/*
 * Tests the configuration image class against files and body images assembled byte by byte.
 * Record, DeviceInfo, Body and File build on one another, from a record up to a whole file, so
 * each expected result comes from the layout and not from the class under test. The fixture
 * supplies a temporary folder, and BodyOf copies an object's body image for comparison. The tests
 * cover loading the old and current layouts, refused and damaged input, images set from memory,
 * failed saves, assignment, and saving under the object's own path.
 */
#include "hxcfgconfigwrap.h"

#include "byte_builders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using commontest::Bytes;
using commontest::Put16;
using commontest::Put32;
// Overwrites four bytes in place, low byte first, where Put32 appends; b must already reach to at
// + 4.
void Set32(Bytes& b, size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = (BYTE)(v >> (8 * i));
}

// The length counts the five header bytes too: the twelve characters of "closing!abcd" give 17,
// stored as 11 00.
Bytes Record(WORD id, BYTE instance, const std::string& payload) {
    Bytes r;
    Put16(r, (WORD)(5 + payload.size()));
    Put16(r, id);
    r.push_back(instance);
    r.insert(r.end(), payload.begin(), payload.end());
    return r;
}

// A device information of the given length and structure version: type 39,
// firmware 3.20, country 'D', serial 4711, the rest a recognisable pattern.
Bytes DeviceInfo(int length, WORD version) {
    // Fields are set over the pattern, so a decoder reading at a wrong offset meets 0xA0 and up
    // instead of a plausible value. The length must be at least 34, since the highest index
    // written is 33.
    Bytes b(length);
    for (int i = 0; i < length; ++i)
        b[i] = (BYTE)(0xA0 + i);
    b[0] = (BYTE)version;
    b[1] = 0;
    Set32(b, 2, 4711);
    b[12] = 3, b[13] = 0, b[14] = 20, b[15] = 0;
    // Version 3 has the country at 18 and the type code at 29; the other versions have them at 20
    // and 33. The version alone decides this, not the length.
    if (version == 3) {
        b[18] = 'D', b[19] = 0, b[29] = 39, b[30] = 0;
    } else {
        b[8] = 0, b[9] = 0; // option word
        b[20] = 'D', b[21] = 0, b[33] = 39;
    }
    return b;
}

// A body image in the current layout: length word, head, data, text, records.
// version1: the record list counts with one byte.
Bytes Body(const Bytes* data, const char* text, const std::vector<Bytes>& records, bool version1 = false) {
    // Offsets count from the body's start, behind the length word, and an item that is left out
    // keeps offset 0. With 61 data bytes and the text "keep me", the data item starts at 25 and
    // takes 63 bytes, the text item starts at 88 and takes 10, and the list starts at 98.
    Bytes items;
    DWORD dataOff = 0, textOff = 0, listOff = 0;
    if (data) {
        dataOff = 25;
        Put16(items, (WORD)data->size());
        items.insert(items.end(), data->begin(), data->end());
    }
    if (text) {
        textOff = 25 + (DWORD)items.size();
        size_t n = strlen(text);
        // The stored text length includes the terminating NUL, so "x" is stored with length 2.
        Put16(items, (WORD)(n + 1));
        items.insert(items.end(), text, text + n);
        items.push_back(0);
    }
    if (!records.empty()) {
        listOff = 25 + (DWORD)items.size();
        if (version1)
            items.push_back((BYTE)records.size());
        else
            Put16(items, (WORD)records.size());
        for (const Bytes& r : records)
            items.insert(items.end(), r.begin(), r.end());
    }
    Bytes body;
    // The length word does not count itself: a body without items says 25 and makes an image of 29
    // bytes.
    Put32(body, 25 + (DWORD)items.size());
    body.push_back(0);
    Put32(body, dataOff);
    Put32(body, textOff);
    Put32(body, listOff);
    body.resize(body.size() + 12, 0);
    body.insert(body.end(), items.begin(), items.end());
    return body;
}

Bytes File(const Bytes& body, DWORD version = 0x00030000, const char* type = CHxcfgConfigWrap::kFileType) {
    Bytes f;
    Put16(f, 42);
    Put32(f, version);
    char field[36] = {};
    // At most 35 characters are copied, so the last of the 36 bytes stays zero.
    memcpy(field, type, strnlen(type, 35));
    f.insert(f.end(), field, field + 36);
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

class ConfigWrapFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/hxcfgwrapXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    std::string Path(const char* name) const { return dir_ + "/" + name; }
    std::string Write(const char* name, const Bytes& bytes) const {
        std::string p = Path(name);
        std::ofstream(p, std::ios::binary).write((const char*)bytes.data(), bytes.size());
        return p;
    }
    static Bytes Read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    static std::string Narrow(const CString& s) {
        std::string out;
        for (int i = 0; i < s.GetLength(); ++i)
            out += (char)s[i];
        return out;
    }
    // GetBodyLength leaves out the length word in front of the body, hence the 4 added. The object
    // must have a body, as GetBody may return null.
    static Bytes BodyOf(const CStructFile& f) {
        const BYTE* b = f.GetBody();
        return Bytes(b, b + f.GetBodyLength() + 4);
    }

    std::string dir_;
};

// The shared list mixes ids and payloads; its last record has no payload and consists of its five
// header bytes.
const std::vector<Bytes> kRecords = {Record(255, 0, "closing!abcd"), Record(165, 2, "\x07\x00profile"),
                                     Record(300, 1, "")};

TEST_F(ConfigWrapFiles, NewImageSavesTheEmptyConfiguration) {
    CHxcfgConfigWrap wrap;
    EXPECT_EQ(Narrow(wrap.m_strName), "unknown");
    EXPECT_EQ(strlen(wrap.GetFileType()), 35u);
    EXPECT_EQ(wrap.GetDeviceInfo(), nullptr);
    std::string p = Path("new.hcn");
    ASSERT_TRUE(wrap.Save(p.c_str()));
    Bytes expected = File(Body(nullptr, nullptr, {}));
    // 42 header bytes, 4 for the length word and 25 for the body head make 71.
    ASSERT_EQ(expected.size(), 71u);
    EXPECT_EQ(Read(p), expected);
}

// Files in the current layout, one per device-information layout, load and
// save back byte for byte.
TEST_F(ConfigWrapFiles, CurrentLayoutRoundTripsUnchanged) {
    struct Case {
        int length;
        WORD version;
    } cases[] = {{61, 0}, {61, 3}, {71, 1}, {71, 2}, {76, 2}, {76, 3}};
    // Each accepted length (61, 71, 76) is paired with more than one structure version, because
    // the two vary independently.
    for (const Case& c : cases) {
        Bytes info = DeviceInfo(c.length, c.version);
        Bytes original = File(Body(&info, "Line 4 at the exchange", kRecords));
        std::string in = Write("in.hcn", original);

        CHxcfgConfigWrap wrap;
        ASSERT_EQ(wrap.LoadFile(in.c_str()), 1) << c.length;
        // Loading fills the body, yet it must not count as a change by the user.
        EXPECT_FALSE(wrap.IsModified());
        EXPECT_STREQ(wrap.GetPath(), in.c_str());
        int length = 0;
        const BYTE* got = wrap.GetDeviceInfo(&length);
        ASSERT_NE(got, nullptr);
        ASSERT_EQ(length, c.length);
        EXPECT_EQ(Bytes(got, got + length), info);
        HXCFG_DEVICE_INFO decoded;
        ASSERT_TRUE(wrap.DecodeDeviceInfo(decoded));
        EXPECT_EQ(decoded.wStructVersion, c.version);
        EXPECT_EQ(decoded.dwSerial, 4711u);
        EXPECT_EQ(decoded.wTypeCode, 39);
        EXPECT_EQ(decoded.wCountry, 'D');
        CStringA text;
        ASSERT_TRUE(wrap.GetText(text));
        EXPECT_STREQ(text, "Line 4 at the exchange");
        EXPECT_EQ(wrap.GetRecordCount(), 3);

        std::string out = Path("out.hcn");
        ASSERT_TRUE(wrap.Save(out.c_str()));
        EXPECT_EQ(Read(out), original) << c.length << "/" << c.version;
    }
}

TEST_F(ConfigWrapFiles, VersionOneFileIsRebuiltInTheCurrentLayout) {
    Bytes info = DeviceInfo(71, 1);
    Bytes old = File(Body(&info, "old comment", kRecords, true), 0x00010000);
    std::string in = Write("old.hcn", old);

    CHxcfgConfigWrap wrap;
    // A name is set beforehand so that "unknown" afterwards shows that a version-1 load resets it.
    wrap.m_strName = u"previous";
    ASSERT_EQ(wrap.LoadFile(in.c_str()), 1);
    EXPECT_EQ(Narrow(wrap.m_strName), "unknown");
    EXPECT_FALSE(wrap.IsModified());
    EXPECT_STREQ(wrap.GetPath(), in.c_str());
    // The body is what the current layout holds for the same items: u16
    // count 3, the records in file order.
    EXPECT_EQ(BodyOf(wrap), Body(&info, "old comment", kRecords));
    // The list must now begin with the two-byte count 03 00. In the old layout the second byte
    // would already be the low length byte of the first record, 17.
    const BYTE* list = wrap.GetRecordList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0], 3);
    EXPECT_EQ(list[1], 0);

    std::string out = Path("new.hcn");
    ASSERT_TRUE(wrap.Save(out.c_str()));
    // File uses version word 0x00030000 by default, so this also checks that saving writes the new
    // layout's header, not the 0x00010000 that was read.
    EXPECT_EQ(Read(out), File(Body(&info, "old comment", kRecords)));
}

TEST_F(ConfigWrapFiles, VersionOneWithoutTextOrData) {
    // Only the high half of the version word selects the layout; the low half, FFFF here, must not
    // matter.
    Bytes old = File(Body(nullptr, nullptr, {kRecords[1]}, true), 0x0001FFFF);
    std::string in = Write("old.hcn", old);
    CHxcfgConfigWrap wrap;
    ASSERT_EQ(wrap.LoadFile(in.c_str()), 1);
    EXPECT_EQ(BodyOf(wrap), Body(nullptr, nullptr, {kRecords[1]}));
    CStringA text;
    EXPECT_FALSE(wrap.GetText(text));
    EXPECT_EQ(wrap.GetDeviceInfo(), nullptr);
}

TEST_F(ConfigWrapFiles, LaterLayoutsKeepTheName) {
    Bytes info = DeviceInfo(76, 3);
    for (DWORD version : {0x00020000u, 0x00030000u, 0x00041234u}) {
        std::string in = Write("v.hcn", File(Body(&info, "x", kRecords), version));
        CHxcfgConfigWrap wrap;
        // Unlike a version-1 load, which sets the name to "unknown", layouts 2 to 4 leave it as it
        // was.
        wrap.m_strName = u"Line 4";
        ASSERT_EQ(wrap.LoadFile(in.c_str()), 1) << std::hex << version;
        EXPECT_EQ(Narrow(wrap.m_strName), "Line 4");
        EXPECT_EQ(wrap.GetRecordCount(), 3);
    }
}

// What a refused file leaves behind: missing or too short, the image as it
// was; an unsupported version, the body as it was; a damaged version-1 file,
// the cleared image.
TEST_F(ConfigWrapFiles, DamagedFilesAreRefused) {
    Bytes info = DeviceInfo(61, 1);
    Bytes good = File(Body(&info, "keep me", kRecords));
    std::string goodPath = Write("good.hcn", good);
    const Bytes goodBody = Body(&info, "keep me", kRecords);

    Bytes v1 = File(Body(&info, "t", kRecords, true), 0x00010000);
    Bytes v1Short = v1;
    v1Short.resize(v1.size() - 3);             // the length word promises more than follows
    Bytes v1Stub(v1.begin(), v1.begin() + 44); // not even a length word

    // One missing byte is enough: the length word then announces more than the file holds.
    Bytes v3Short = good;
    v3Short.resize(good.size() - 1);

    // The flag cleared tells the two outcomes apart: either the image falls back to the empty body
    // and the name "unknown", or body, name and path all stay those of the good file.
    struct Case {
        const char* what;
        Bytes file; // empty: no file at all
        bool cleared;
    } cases[] = {
        {"missing", {}, false},
        {"41 bytes", Bytes(good.begin(), good.begin() + 41), false},
        {"version 5", File(Body(&info, "x", {}), 0x00050000), false},
        {"version 0", File(Body(&info, "x", {}), 0x0000FFFF), false},
        {"version 3, body cut short", v3Short, false},
        {"version 1, body cut short", v1Short, true},
        {"version 1, no length word", v1Stub, true},
    };
    for (const Case& c : cases) {
        CHxcfgConfigWrap wrap;
        // Each case starts from a good load, so an object that kept its content can be told from
        // one that was emptied.
        ASSERT_EQ(wrap.LoadFile(goodPath.c_str()), 1);
        wrap.m_strName = u"Line 4";
        std::string p = Path("bad.hcn");
        // The file of an earlier round is removed, so a case with empty bytes really finds no
        // file.
        unlink(p.c_str());
        if (!c.file.empty()) Write("bad.hcn", c.file);
        EXPECT_EQ(wrap.LoadFile(p.c_str()), 0) << c.what;
        EXPECT_FALSE(wrap.IsModified()) << c.what;
        if (c.cleared) {
            EXPECT_EQ(Narrow(wrap.m_strName), "unknown") << c.what;
            EXPECT_EQ(BodyOf(wrap), Body(nullptr, nullptr, {})) << c.what;
        } else {
            EXPECT_EQ(Narrow(wrap.m_strName), "Line 4") << c.what;
            EXPECT_EQ(BodyOf(wrap), goodBody) << c.what;
            EXPECT_STREQ(wrap.GetPath(), goodPath.c_str()) << c.what;
        }
    }
}

// Counts and lengths inside an old file are not trusted: only records that
// lie wholly inside the body are taken.
TEST_F(ConfigWrapFiles, VersionOneRecordListIsBounded) {
    Bytes body = Body(nullptr, "t", kRecords, true);
    // The image has four length bytes in front, so body offset 9 is index 13. The text "t" takes
    // four bytes from 25, which puts the list at 29; the two low bytes of the field are enough for
    // that.
    const DWORD list = body[13] | (body[14] << 8); // list offset field (body offset 9)
    Bytes promising = body;
    // Index 4 + 29 = 33 is the one-byte count; the first record's length follows at 34 and 35. The
    // walk must end after the three records present, whatever the count says.
    promising[4 + list] = 200; // count far beyond the records present
    CHxcfgConfigWrap wrap;
    ASSERT_EQ(wrap.LoadFile(Write("a.hcn", File(promising, 0x00010000)).c_str()), 1);
    EXPECT_EQ(wrap.GetRecordCount(), 3);

    Bytes zeroLength = body;
    zeroLength[4 + list + 1] = 0; // first record claims length 0
    zeroLength[4 + list + 2] = 0;
    // The same object is loaded again: 0 instead of the earlier 3 shows that the new list replaced
    // the old one, and that a length of 0 ends the walk instead of repeating it.
    ASSERT_EQ(wrap.LoadFile(Write("b.hcn", File(zeroLength, 0x00010000)).c_str()), 1);
    EXPECT_EQ(wrap.GetRecordCount(), 0);

    Bytes overlong = body;
    // The length becomes 0x7FFF, 32767 bytes, far more than the body holds.
    overlong[4 + list + 1] = 0xFF; // first record runs past the body
    overlong[4 + list + 2] = 0x7F;
    ASSERT_EQ(wrap.LoadFile(Write("c.hcn", File(overlong, 0x00010000)).c_str()), 1);
    EXPECT_EQ(wrap.GetRecordCount(), 0);
}

TEST_F(ConfigWrapFiles, DeviceInformationNeedsItsLength) {
    // The values lie just beside the accepted lengths 61, 71 and 76, plus the extremes 0, 1 and
    // 200.
    for (int length : {0, 1, 60, 62, 70, 72, 75, 77, 200}) {
        // One spare byte keeps info.data() pointing at a real element when length is 0.
        Bytes info(length + 1, 0x03);
        CHxcfgConfigWrap wrap;
        ASSERT_TRUE(wrap.SetData(info.data(), length));
        // Starting from -1 shows that the length is set to 0 even when no device information is
        // returned.
        int got = -1;
        EXPECT_EQ(wrap.GetDeviceInfo(&got), nullptr) << length;
        EXPECT_EQ(got, 0);
        HXCFG_DEVICE_INFO decoded;
        EXPECT_FALSE(wrap.DecodeDeviceInfo(decoded)) << length;
    }
    for (int length : {61, 71, 76}) {
        Bytes info = DeviceInfo(length, 7); // an unknown structure version still counts
        CHxcfgConfigWrap wrap;
        ASSERT_TRUE(wrap.SetData(info.data(), length));
        int got = 0;
        const BYTE* p = wrap.GetDeviceInfo(&got);
        ASSERT_NE(p, nullptr) << length;
        EXPECT_EQ(got, length);
        EXPECT_EQ(p[0], 7);
    }
}

TEST_F(ConfigWrapFiles, SetImageNamesWhatHasNoName) {
    Bytes info = DeviceInfo(76, 3);
    Bytes image = Body(&info, "c", kRecords);

    CHxcfgConfigWrap wrap;
    // A new object is called "unknown", so the name is emptied first; SetImage puts "?" only where
    // name or path is empty, as the second object shows.
    wrap.m_strName.Empty();
    wrap.SetImage(image.data());
    EXPECT_EQ(Narrow(wrap.m_strName), "?");
    EXPECT_STREQ(wrap.GetPath(), "?");
    EXPECT_EQ(BodyOf(wrap), image);

    CHxcfgConfigWrap named;
    named.m_strName = u"Line 4";
    named.SetPath("/some/file.hcn");
    EXPECT_EQ(&named.SetImage(image.data(), image.size()), &named);
    EXPECT_EQ(Narrow(named.m_strName), "Line 4");
    EXPECT_STREQ(named.GetPath(), "/some/file.hcn");
    EXPECT_EQ(named.GetRecordCount(), 3);

    // An image whose length word promises more than it holds is not taken.
    Bytes cut(image.begin(), image.end() - 1);
    // The length word still announces the full body, so the form that knows the size refuses the
    // image and the earlier body stays.
    named.SetImage(cut.data(), cut.size());
    EXPECT_EQ(BodyOf(named), image);

    // The constructor takes an image as well; Clear gives it up.
    CHxcfgConfigWrap built(image.data());
    EXPECT_EQ(Narrow(built.m_strName), "unknown");
    EXPECT_EQ(BodyOf(built), image);
    // The name is changed so that its return to "unknown" can be put down to Clear.
    built.m_strName = u"x";
    built.Clear();
    EXPECT_EQ(Narrow(built.m_strName), "unknown");
    EXPECT_EQ(BodyOf(built), Body(nullptr, nullptr, {}));
    EXPECT_STREQ(built.GetPath(), "");
    EXPECT_FALSE(built.IsModified());
}

TEST_F(ConfigWrapFiles, FailedSaveKeepsTheOldFile) {
    Bytes info = DeviceInfo(61, 0);
    Bytes original = File(Body(&info, "old", kRecords));
    std::string p = Write("keep.hcn", original);
    // Only the file is made read-only. Its folder stays writable, where a rename over the file
    // could still succeed, yet the save has to fail.
    chmod(p.c_str(), 0444);
    CHxcfgConfigWrap wrap;
    ASSERT_TRUE(wrap.SetText("new"));
    EXPECT_FALSE(wrap.Save(p.c_str()));
    EXPECT_EQ(Read(p), original);
    chmod(p.c_str(), 0644);

    // The folder does not exist, so there is nowhere to create even a temporary file.
    EXPECT_FALSE(wrap.Save(Path("no/such/folder.hcn").c_str()));
}

} // namespace

// Assignment must copy deeply: equal bytes at a different address, so that a change to the copy
// does not reach the source. Name and path go along, and the path's "ä" has to survive in its wide
// form.
TEST(HxcfgConfigWrapAssign, CopiesBodyNameAndPath) {
    CHxcfgConfigWrap source;
    const Bytes records = Record(0x10, 0, "abcdef");
    ASSERT_TRUE(source.AddRecords(records.data(), 1));
    ASSERT_TRUE(source.SetText("comment"));
    source.m_strName = u"Tester 1";
    source.SetPath(u"/tmp/ä.hcf");

    CHxcfgConfigWrap copy;
    copy = source;
    ASSERT_EQ(copy.GetBodyLength(), source.GetBodyLength());
    EXPECT_EQ(std::memcmp(copy.GetBody(), source.GetBody(), source.GetBodyLength() + 4), 0);
    EXPECT_NE(copy.GetBody(), source.GetBody());
    EXPECT_EQ(copy.m_strName, CString(u"Tester 1"));
    EXPECT_EQ(CString(copy.GetPathW()), CString(u"/tmp/ä.hcf"));

    // A body of the same length is rewritten where it is.
    const BYTE* before = copy.GetBody();
    // Index 5 is the first payload byte, behind length, id and instance; it holds 'a' until it is
    // overwritten here, and the next assignment must bring it back.
    copy.NextRecord(nullptr)[5] = 'X';
    copy = source;
    EXPECT_EQ(copy.GetBody(), before);
    EXPECT_EQ(copy.NextRecord(nullptr)[5], 'a');

    // No body of 29 bytes: the empty body.
    CHxcfgConfigWrap empty;
    copy = empty;
    EXPECT_EQ(copy.GetBodyLength(), (DWORD)CStructFile::kBodyHeadLength);
    EXPECT_EQ(copy.GetRecordCount(), 0);
    copy = copy; // itself: unchanged
    EXPECT_EQ(copy.GetBodyLength(), (DWORD)CStructFile::kBodyHeadLength);
}

// Save records the path it is given, and here that argument points into the very string it
// updates. The path must therefore stay readable until the file is written and the record renewed.
TEST(HxcfgConfigWrapPath, SavesUnderItsOwnRecordedPath) {
    char dir[] = "/tmp/hxcfgpath-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string narrow = std::string(dir) + "/own.hcn";
    CHxcfgConfigWrap wrap;
    const Bytes records = Record(0x10, 0, "abc");
    ASSERT_TRUE(wrap.AddRecords(records.data(), 1));
    ASSERT_TRUE(wrap.Save(narrow.c_str()));
    // The path handed in is the object's own, in both forms.
    EXPECT_TRUE(wrap.Save(wrap.GetPathW()));
    EXPECT_TRUE(wrap.Save(wrap.GetPath()));
    EXPECT_STREQ(wrap.GetPath(), narrow.c_str());
    // A second object reads the file back, which shows that the repeated saves left a complete
    // file with its record.
    CHxcfgConfigWrap back;
    EXPECT_EQ(back.LoadFile(narrow.c_str()), 1);
    EXPECT_EQ(back.GetRecordCount(), 1);
    // rmdir removes only an empty folder, so the file has to go first.
    unlink(narrow.c_str());
    rmdir(dir);
}

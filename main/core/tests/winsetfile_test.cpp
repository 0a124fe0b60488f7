// Window-set files: the layout an export writes, the round trip into
// another set, and the files an import refuses without changing the set,
// in the started program with its own registry.
#include "frame_fixture.h"
#include "resource.h"
#include "winsetfile.h"

#include <fstream>
#include <iterator>

using namespace frame_test;

namespace winsetfile_test {
namespace {

namespace fs = std::filesystem;
using startup_test::WinPath;
using Bytes = std::vector<BYTE>;

std::u16string SetKey(int n) {
    return startup_test::kVersionKey + u"\\" + qx::FromUtf8(std::to_string(n)) + u"\\Window";
}

Bytes ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& p, const Bytes& bytes) {
    std::ofstream(p, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

DWORD U32(const Bytes& b, size_t at) {
    DWORD v = 0;
    memcpy(&v, b.data() + at, 4);
    return v;
}

void PutU32(Bytes& b, size_t at, DWORD v) {
    memcpy(b.data() + at, &v, 4);
}

std::u16string Text(const Bytes& b, size_t at, size_t units) {
    std::u16string s;
    for (size_t i = 0; i < units; ++i) {
        char16_t c;
        memcpy(&c, b.data() + at + 2 * i, 2);
        if (!c) break;
        s += c;
    }
    return s;
}

size_t Record(int i) {
    return winset::kHeaderSize + (size_t)i * winset::kRecordSize;
}

class WinSetFileTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        file_ = root_ / "set.reg";
    }

    static void PutBinary(int set, const char16_t* name, const Bytes& data) {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SetKey(set).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(k, name, 0, REG_BINARY, data.data(), (DWORD)data.size());
        RegCloseKey(k);
    }

    // Every value of the table in a set, as raw bytes ("" when missing),
    // and its name.
    static std::vector<Bytes> Values(int set) {
        std::vector<Bytes> out;
        for (const winset::ValueRow& row : winset::kWinSetValues)
            out.push_back(Raw(SetKey(set), row.name));
        out.push_back(Raw(SetKey(set), u"SetName"));
        return out;
    }

    // Set 2 with a value of every kind, one too long and some missing.
    void FillSetTwo() {
        Bytes frame(44);
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = BYTE(i + 1);
        PutBinary(2, u"FrameRC", frame);
        PutBinary(2, u"DevTB", Bytes(20, 0xFF));
        PutBinary(2, u"ColArray", Bytes(288, 0x11)); // never fits the 256-byte field
        PutBinary(2, u"TCFstate", Bytes(44, 0x22));
        PutDword(SetKey(2), u"DevTBVis", 1);
        PutDword(SetKey(2), u"TMDV_OnPaintDelay(ms)", 250);
        PutDword(SetKey(2), u"ColCount", 9);
        PutString(SetKey(2), u"SetName", u"Atelier");
    }

    BOOL Export(int set) {
        CRegStorage reg;
        return reg.Open(FALSE) && reg.OpenNumberedSubKey(u"Window", set) &&
               reg.SaveSetFile(WinPath(file_).c_str());
    }
    BOOL Import(int set, const char16_t* name) {
        CRegStorage reg;
        return reg.Open(FALSE) && reg.OpenNumberedSubKey(u"Window", set) &&
               reg.LoadSetFile(WinPath(file_).c_str(), name);
    }

    fs::path file_;
};

TEST_F(WinSetFileTest, ExportWritesHeaderAndTheTwentySixRecordsInOrder) {
    StartFrame();
    FillSetTwo();
    ASSERT_TRUE(Export(2));
    const Bytes b = ReadFile(file_);
    ASSERT_EQ(b.size(), 14168u);
    EXPECT_EQ(Text(b, 0, 128), u"Zodov Registry Settings \r\n");
    EXPECT_EQ(U32(b, 256), 1u);
    EXPECT_EQ(Text(b, 260, 64).rfind(u"Quorix Version: ", 0), 0u);
    EXPECT_EQ(Text(b, 260, 64).substr(Text(b, 260, 64).size() - 2), u"\r\n");
    EXPECT_EQ(Text(b, 388, 128), u"");
    EXPECT_EQ(U32(b, 644), 648u);
    for (int i = 0; i < winset::kRecordCount; ++i) {
        EXPECT_EQ(Text(b, Record(i) + 4, 128), std::u16string(winset::kWinSetValues[i].name)) << i;
        EXPECT_EQ(U32(b, Record(i) + 260), (DWORD)winset::kWinSetValues[i].type) << i;
    }
    // FrameRC: 44 bytes and their count.
    EXPECT_EQ(U32(b, Record(0)), 44u);
    EXPECT_EQ(b[Record(0) + 264], 1);
    EXPECT_EQ(b[Record(0) + 264 + 43], 44);
    EXPECT_EQ(b[Record(0) + 264 + 44], 0);
    // ProtTBVis is missing and follows DevTB's 0xFF bytes: a cleared field.
    EXPECT_EQ(Bytes(b.begin() + Record(6) + 264, b.begin() + Record(6) + 520), Bytes(256, 0));
    EXPECT_EQ(U32(b, Record(7) + 264), 1u);
    EXPECT_EQ(U32(b, Record(22) + 264), 250u);
    // ColArray is too long for the field: exported as missing.
    EXPECT_EQ(U32(b, Record(16)), 0u);
}

TEST_F(WinSetFileTest, ImportIntoAnotherSetGivesTheSameValues) {
    StartFrame();
    FillSetTwo();
    PutBinary(5, u"ColArray", Bytes(100, 0x33));
    ASSERT_TRUE(Export(2));
    ASSERT_TRUE(Import(5, u"Copie"));
    const std::vector<Bytes> from = Values(2), to = Values(5);
    for (int i = 0; i < winset::kRecordCount; ++i) {
        const std::u16string name = winset::kWinSetValues[i].name;
        if (name == u"ColArray") {
            // Missing at export (too long): the target keeps its own.
            EXPECT_EQ(to[i], Bytes(100, 0x33));
        } else if (winset::kWinSetValues[i].type == winset::kBinary && from[i].empty()) {
            EXPECT_TRUE(to[i].empty()) << qx::ToUtf8(name);
        } else if (winset::kWinSetValues[i].type == winset::kDword && from[i].empty()) {
            EXPECT_EQ(to[i], Bytes(4, 0)) << qx::ToUtf8(name) << ": missing DWORDs travel as 0";
        } else {
            EXPECT_EQ(to[i], from[i]) << qx::ToUtf8(name);
        }
    }
    EXPECT_EQ(String(SetKey(5), u"SetName"), u"Copie");

    // An empty new name keeps the set's name.
    ASSERT_TRUE(Import(5, u""));
    EXPECT_EQ(String(SetKey(5), u"SetName"), u"Copie");
}

TEST_F(WinSetFileTest, RecordsStartWhereTheHeaderSizeSays) {
    StartFrame();
    FillSetTwo();
    ASSERT_TRUE(Export(2));
    Bytes b = ReadFile(file_);
    PutU32(b, 644, 1000);
    b.insert(b.begin() + 648, 1000 - 648, 0xEE);
    WriteFile(file_, b);
    ASSERT_TRUE(Import(6, u""));
    EXPECT_EQ(Raw(SetKey(6), u"FrameRC"), Raw(SetKey(2), u"FrameRC"));
    EXPECT_EQ(Dword(SetKey(6), u"TMDV_OnPaintDelay(ms)"), 250u);
}

TEST_F(WinSetFileTest, ARefusedFileChangesNothing) {
    StartFrame();
    FillSetTwo();
    ASSERT_TRUE(Export(2));
    const Bytes good = ReadFile(file_);
    // Set 7 as it was before each import.
    PutDword(SetKey(7), u"TMDV_OnPaintDelay(ms)", 80);
    PutBinary(7, u"FrameRC", Bytes(44, 0x44));
    PutString(SetKey(7), u"SetName", u"Avant");
    const std::vector<Bytes> before = Values(7);

    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    const Case cases[] = {
        {"short header", [](Bytes& b) { b.resize(600); }},
        {"version 2", [](Bytes& b) { PutU32(b, 256, 2); }},
        {"header size below 648", [](Bytes& b) { PutU32(b, 644, 100); }},
        {"header size past the end", [](Bytes& b) { PutU32(b, 644, 0xFFFFFFF0); }},
        {"cut before record 26", [](Bytes& b) { b.resize(Record(25) + 100); }},
        {"binary count 300", [](Bytes& b) { PutU32(b, Record(11), 300); }},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        c.damage(b);
        WriteFile(file_, b);
        EXPECT_FALSE(Import(7, u"Nouveau")) << c.what;
        EXPECT_EQ(Values(7), before) << c.what;
    }
    fs::remove(file_);
    EXPECT_FALSE(Import(7, u"Nouveau")) << "no file";
    EXPECT_EQ(Values(7), before);
}

TEST_F(WinSetFileTest, OnlyRecordsOfTheTablesTypeAreTaken) {
    StartFrame();
    FillSetTwo();
    ASSERT_TRUE(Export(2));
    Bytes b = ReadFile(file_);
    // TMDV_OnPaintDelay(ms) claims to be a string; DevTBVis a binary of 4.
    PutU32(b, Record(22) + 260, winset::kString);
    for (int i = 0; i < 128; ++i) {
        b[Record(22) + 264 + 2 * i] = 'x';
        b[Record(22) + 264 + 2 * i + 1] = 0;
    }
    PutU32(b, Record(7) + 260, winset::kBinary);
    PutU32(b, Record(7), 4);
    WriteFile(file_, b);
    PutDword(SetKey(8), u"TMDV_OnPaintDelay(ms)", 70);
    PutDword(SetKey(8), u"DevTBVis", 0);
    ASSERT_TRUE(Import(8, u""));
    DWORD type = 0;
    EXPECT_EQ(Dword(SetKey(8), u"TMDV_OnPaintDelay(ms)"), 70u);
    Raw(SetKey(8), u"DevTBVis", &type);
    EXPECT_EQ(type, (DWORD)REG_DWORD);
    EXPECT_EQ(Dword(SetKey(8), u"DevTBVis"), 0u);
    EXPECT_EQ(Dword(SetKey(8), u"TMDV_AutoScroll(BOOL)"), 0u) << "the other records are taken";
}

} // namespace
} // namespace winsetfile_test

// The server profile pages in the editor's tree on files on disk: every
// layout's rows, sizes shown in units and kept while untouched, limits and
// length rules profile by profile, and both password forms.
#include "hcfg_page_fixture.h"
#include "passwordscramble.h"

#include <string>
#include <vector>

namespace serverprofiletables_test {

namespace {

using Bytes = std::vector<BYTE>;
using hcfg_page_bytes::Join;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Le32;
using hcfg_page_bytes::Padded;
using hcfg_page_bytes::Patched;
using Patches = hcfg_page_bytes::Patches;

// Builds whole blocks in memory, opens them through the page fixture and checks both the grid and
// the bytes a save writes. Record lays out one profile, Repeat strings copies together, and Join
// puts a leading byte in front. An edit is typed or chosen in a grid row, and the expected block
// is the starting one with a few bytes patched. Patch offsets count from the start of the block:
// four bytes, then the leading byte, so the first record begins at 5 and its field at 200 is at
// 205. Checks after ShowMainBlock concern the block shown last.
constexpr char16_t kCut19[] = u"Only the first 19 characters are used.";

// A record of size bytes with its fields at their record offsets.
Bytes Record(size_t size, const Patches& fields) {
    // Bytes not listed in fields stay zero, so a test names just the values it needs and the
    // remaining rows read as empty text or 0.
    return Patched(Bytes(size, 0), fields);
}
Bytes Repeat(const Bytes& record, int n) {
    Bytes out;
    for (int i = 0; i < n; ++i)
        out.insert(out.end(), record.begin(), record.end());
    return out;
}

// Layout 6 and 8 records: server, a size, a profile name.
Bytes Later(size_t size, DWORD bytes, const std::string& name) {
    // The name starts 25 bytes before the end, at 283 in a 308-byte record and at 298 in a
    // 323-byte one. Its 24 characters are followed by one last byte that stays zero.
    return Record(size, {{120, Padded("srv", 80)}, {200, Le32(bytes)}, {size - 25, Padded(name, 24, ' ')}});
}
// Names already blank-padded: a save writes every profile's name so.
const Bytes kBlanks15(15, ' '), kBlanks24(24, ' ');
// The name fills 277 to 291. The byte at 276, just before it, is the number of parallel downloads
// and is zero here.
const Bytes k292 = Record(292, {{277, kBlanks15}});
// The password field is 26 bytes here instead of 20, which moves the downloads byte to 282 and the
// name to 283.
const Bytes k298 = Record(298, {{283, kBlanks15}});
// The upload file name and the user name are not set, so their rows come out empty. The 15-byte
// name at 276 closes the 291 bytes, which makes the second record of a block start at 5 + 291 =
// 296.
const Bytes kUpDownload = Record(291, {{120, Padded("ftp.host", 80)},
                                       {0, Padded("down.bin", 60)},
                                       {200, Le32(5000)},
                                       {204, Le16(3)},
                                       {256, Padded("secret", 20)},
                                       {276, Padded("Alpha", 15, ' ')}});

struct ServerProfiles : HcfgPageFixture {
    int Row(int profile, int rowInProfile, int perProfile) {
        return perProfile * (profile - 1) + rowInProfile;
    }
};

} // namespace

TEST_F(ServerProfiles, EveryLayoutOpensWithItsRowsAndSavesUnchanged) {
    // 1500 bytes is 1 KByte and a remainder. The row shows whole units, "1 KByte", while the file
    // must still hold 1500 after the save.
    const Bytes single9 =
        Record(323, {{120, Padded("one", 80)}, {200, Le32(1500)}, {298, Padded("Nine", 24, ' ')}});
    // This layout stores the unit in a byte of its own at 202, where 2 is MByte, and the bare
    // number 7 at 203. The size row therefore reads "7" without a unit.
    const Bytes single12 = Record(327, {{120, Padded("twelve", 80)},
                                        {200, Le16(21)},
                                        {202, {2}},
                                        {203, Le32(7)},
                                        {302, Padded("Twelve", 24, ' ')}});
    // Each case gives the block id, the page it must open, the fields and the expected rows; the
    // longer row lists are spelled out for one numbered layout and two single ones. The leading
    // byte is the profile count for some ids, such as 0xb9, while 0xaa and 0xab carry a 0 there in
    // front of three and six records.
    const std::vector<HcfgPageCase> cases = {
        {0xaa, "CAdslFtpUploadTbl", Join({{0}, Repeat(Record(232, {{217, Padded("Up", 15, ' ')}}), 3)}), {}},
        {0xab, "CAdslFtpUpDownloadTbl", Join({{0}, Repeat(kUpDownload, 6)}), {}},
        {0xb9,
         "CAdslFtpProfile02",
         Join({{1}, kUpDownload}),
         {{u"1. Server:", u"ftp.host"},
          {u"1. Download file name:", u"down.bin"},
          {u"1. Upload file name:", u""},
          {u"1. Upload file size:", u"5000 Byte"},
          {u"1. User name:", u""},
          {u"1. Password:", u"*****"},
          {u"1. Number of uploads:", u"3"},
          {u"1. Profile name:", u"Alpha          "}}},
        {0xf4,
         "CAdslFtpProfile03Tbl",
         Join({{2}, Repeat(Record(292, {{276, {4}}, {277, kBlanks15}}), 2)}),
         {}},
        {0xf7,
         "CAdslFtpProfile04Tbl",
         Join({{1}, Record(292, {{256, Bytes(20, 0x5a)}, {277, kBlanks15}})}),
         {}},
        {0x103, "CAdslServerProfiles", Join({{1}, Record(298, {{282, {3}}, {283, kBlanks15}})}), {}},
        {0x108, "CServerProfiles6", Join({{2}, Repeat(Later(308, 5120, "Six"), 2)}), {}},
        {0x10e, "CServerProfiles6", Join({{0}}), {}},
        {0x112, "CServerProfiles8", Join({{1}, Later(323, 1048576, "Eight")}), {}},
        {0x129,
         "CServerProfiles9",
         Join({{4}, single9}),
         {{u"Server:", u"one"},
          {u"Download file name:", u""},
          {u"Upload file name:", u""},
          {u"Upload file unit", u"KByte"},
          {u"Upload file size:", u"1 KByte"},
          {u"Username:", u""},
          {u"Password:", u"*****"},
          {u"Passes:", u"0"},
          {u"Number of parallel downloads:", u"0"},
          {u"Profile name:", u"Nine                    "}}},
        {0x144, "CServerProfiles10", Join({{0}, Record(325, {{200, Le16(21)}, {300, kBlanks24}})}), {}},
        {0x149, "CServerProfiles11", Join({{1}, Record(326, {{300, {2}}, {301, kBlanks24}})}), {}},
        {0x14e,
         "CServerProfiles12",
         Join({{2}, single12}),
         {{u"Server:", u"twelve"},
          {u"FTP port:", u"21"},
          {u"Download file name:", u""},
          {u"Upload file name:", u""},
          {u"Upload file size:", u"7"},
          {u"Upload file unit", u"MByte"},
          {u"Username:", u""},
          {u"Password:", u"*****"},
          {u"Passes:", u"0"},
          {u"Number of parallel downloads:", u"0"},
          {u"Number of parallel uploads:", u"0"},
          {u"Profile name:", u"Twelve                  "}}},
    };
    // Thirteen cases but twelve pages: 0x108 and 0x10e both open CServerProfiles6. A new case
    // raises this number only if it brings a new page name.
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(0, cases), 12u);
}

TEST_F(ServerProfiles, ProfileCountsComeFromTheBlock) {
    const struct {
        WORD id;
        Bytes fields;
        // One row more than the profiles need: two profiles of 8 rows give 17, three of 10 give
        // 31. A count of 0 leaves that one row, even with a whole record behind it.
        int rows;
    } cases[] = {
        {0xb9, Join({{0}, kUpDownload}), 1},
        {0xb9, Join({{2}, Repeat(kUpDownload, 2)}), 17},
        // More than the block holds: only the whole profiles.
        {0xb9, Join({{200}, Repeat(kUpDownload, 2), Bytes(100, 0)}), 17},
        {0x112, Join({{0}}), 1},
        {0x108, Join({{3}, Repeat(Later(308, 1, "x"), 3)}), 31},
    };
    // The label and colour checks below the loop read the page left open by the last case, so the
    // block with three profiles has to stay last.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << std::dec << " " << c.rows);
        ShowMainBlock(c.id, c.fields);
        EXPECT_EQ(Rows(), c.rows);
    }
    // Profile 2 of three: its rows from 11, numbered 2, light blue.
    EXPECT_EQ(Label(11), u"2. Server:");
    // The colour changes with the profile: at ten rows each, row 10 still belongs to profile 1,
    // row 11 opens profile 2 and row 21 opens profile 3, which is light green again like the
    // first.
    EXPECT_EQ(Grid().GetItemBkColour(11, 1), RGB(225, 225, 250));
    EXPECT_EQ(Grid().GetItemBkColour(10, 1), RGB(225, 250, 225));
    EXPECT_EQ(Grid().GetItemBkColour(21, 1), RGB(225, 250, 225));
}

TEST_F(ServerProfiles, SizesAreShownInTheLargestUnitAndKeptWhileUntouched) {
    const struct {
        const char* name;
        // The stored value is in bytes, whatever unit the page shows. A number typed without a
        // unit takes the one shown, so 7 in a cell reading "5 KByte" is stored as 7 * 1024 = 7168.
        DWORD stored;
        std::u16string unit, size;
        int row; // typed into: 0 the passes row (the size untouched)
        std::u16string typed;
        std::u16string shownAfter;
        // Limits act on an edited size only: 2000 typed as KByte becomes 1000 KByte, or 1024000,
        // and 0 becomes 1 Byte. A stored 2000 MByte is left alone when another row is edited.
        DWORD storedAfter;
    } cases[] = {
        {"5120 bytes", 5120, u"KByte", u"5 KByte", 5, u"7", u"7 KByte", 7168},
        {"1024 bytes", 1024, u"KByte", u"1 KByte", 0, u"", u"1 KByte", 1024},
        {"a megabyte", 1048576, u"MByte", u"1 MByte", 0, u"", u"1 MByte", 1048576},
        {"a rounded size stays", 1500, u"KByte", u"1 KByte", 0, u"", u"1 KByte", 1500},
        {"a small size", 10, u"Byte", u"10 Byte", 5, u"0", u"1 Byte", 1},
        {"above the limit", 1500, u"KByte", u"1 KByte", 5, u"2000", u"1000 KByte", 1024000},
        {"with its unit", 1500, u"KByte", u"1 KByte", 5, u"20 KByte", u"20 KByte", 20480},
        {"above the limit, untouched", 2000u * 1048576, u"MByte", u"2000 MByte", 0, u"", u"2000 MByte",
         2000u * 1048576},
        {"no size", 0, u"", u"0 Byte", 0, u"", u"0 Byte", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes fields = Join({{1}, Later(308, c.stored, "p")});
        ShowMainBlock(0x108, fields);
        EXPECT_EQ(Value(4), c.unit);
        EXPECT_EQ(Value(5), c.size);
        // Both the size at 205 and the passes at 209 are patched in every case. When the size is
        // typed, the passes must stay 0; when 9 passes are typed, the size must keep its exact
        // bytes, such as 1500 and not the 1024 that "1 KByte" would give.
        ExpectEditSaved(
            [&] {
                if (c.row)
                    Type(c.row, c.typed);
                else
                    Type(8, u"9");
                EXPECT_EQ(Value(5), c.shownAfter);
            },
            {}, {{205, Le32(c.storedAfter)}, {209, Le16(c.row ? 0 : 9)}}, 0x108);
    }

    // The unit chosen scales the shown number; layout 12 keeps units apart.
    ShowMainBlock(0x129, Join({{0}, Record(323, {{200, Le32(3072)}, {298, kBlanks24}})}));
    // 3072 bytes is shown as 3 KByte. Choosing MByte keeps the 3 and changes its meaning, so 3 *
    // 1048576 is stored.
    ExpectEditSaved([&] { ASSERT_TRUE(Choose(4, u"MByte")); }, {}, {{205, Le32(3 * 1048576)}}, 0x129);
    ShowMainBlock(0x14e, Join({{0}, Record(327, {{302, kBlanks24}})}));
    ExpectEditSaved(
        [&] {
            // The number alone is limited here, to 10240, whichever unit stands beside it.
            Type(5, u"20000");
            EXPECT_EQ(Value(5), u"10240");
            // Choosing the unit writes only its byte at 207, where 3 is GByte. The number at 208
            // stays 10240 and is not scaled.
            ASSERT_TRUE(Choose(6, u"GByte"));
        },
        {}, {{207, {3}}, {208, Le32(10240)}}, 0x14e);
}

TEST_F(ServerProfiles, LimitsAndLengthsApplyProfileByProfile) {
    const struct {
        const char* name;
        WORD id;
        Bytes fields;
        // Rows run on through the profiles. At 9 rows each, row 17 is the downloads row of the
        // second profile (9 + 8) and row 63 the name of the seventh; at 8 rows each, row 41 is the
        // server of the sixth.
        int row;
        std::u16string typed;
        // The message box text expected for this edit, or nullptr where the value is taken,
        // limited or cut without one.
        const char16_t* box;
        // The bytes that must differ after the save. An offset is 5, plus the records before the
        // profile, plus the field: 5 + 292 + 276 = 573 for the second profile's downloads. An
        // empty list means a refused edit leaves the block as it was.
        Patches patches;
    } cases[] = {
        {"first profile's downloads raised",
         0xf7,
         Join({{2}, Repeat(k292, 2)}),
         8,
         u"-2",
         nullptr,
         {{5 + 276, {1}}}},
        {"first profile's downloads lowered",
         0x103,
         Join({{2}, Repeat(k298, 2)}),
         8,
         u"50",
         nullptr,
         {{5 + 282, {10}}}},
        {"second profile's downloads as typed",
         0xf7,
         Join({{2}, Repeat(k292, 2)}),
         17,
         u"44",
         nullptr,
         {{5 + 292 + 276, {44}}}},
        {"downloads past the byte refused",
         0xf7,
         Join({{2}, Repeat(k292, 2)}),
         17,
         u"300",
         u"2. No of parallel downloads: \"300\" is refused.\nEnter a whole number from 0 to 255\nThe value "
         u"stays: 0",
         {}},
        {"a long server",
         0xab,
         Join({{0}, Repeat(kUpDownload, 6)}),
         41,
         std::u16string(90, u's'),
         u"Only the first 79 characters are used.",
         {{5 + 5 * 291 + 120, Join({Bytes(79, 's'), {0}})}}},
        {"seventh profile name cut silently",
         0xf4,
         Join({{7}, Repeat(k292, 7)}),
         63,
         u"ABCDEFGHIJKLMNOPQRST",
         nullptr,
         {{5 + 6 * 292 + 277, Padded("ABCDEFGHIJKLMNO", 15)}}},
        {"a short name is blank-padded",
         0xaa,
         Join({{0}, Repeat(Record(232, {{217, kBlanks15}}), 3)}),
         7,
         u"abc",
         nullptr,
         {{5 + 217, Padded("abc", 15, ' ')}}},
        {"a size without its unit",
         0xab,
         Join({{0}, Repeat(kUpDownload, 6)}),
         4,
         u"2048",
         nullptr,
         {{5 + 200, Le32(2048)}}},
        {"all 32 bits of a size",
         0xab,
         Join({{0}, Repeat(kUpDownload, 6)}),
         4,
         u"4294967295",
         nullptr,
         {{5 + 200, Le32(0xFFFFFFFF)}}},
        {"a size without digits refused",
         0xab,
         Join({{0}, Repeat(kUpDownload, 6)}),
         4,
         u"big",
         u"1. Upload file size: \"big\" is refused.\nEnter a whole number from 0 to 4294967295 Byte\nThe "
         u"value stays: 5000 Byte",
         {}},
        {"port raised",
         0x144,
         Join({{0}, Record(325, {{200, Le16(21)}, {300, kBlanks24}})}),
         2,
         u"0",
         nullptr,
         {{205, Le16(1)}}},
        {"port lowered",
         0x149,
         Join({{0}, Record(326, {{301, kBlanks24}})}),
         2,
         u"70000",
         nullptr,
         {{205, Le16(65535)}}},
        {"a long profile name keeps its 25th byte",
         0x129,
         Join({{0}, Record(323, {{298, Bytes(25, 0x7e)}})}),
         10,
         std::u16string(25, u'N'),
         u"Only the first 24 characters are used.",
         {{303, Bytes(24, 'N')}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowMainBlock(c.id, c.fields);
        // The first profile's downloads are held to 1 to 10 while the second takes 44 as typed, so
        // a limit must not be carried from one profile to the next.
        ExpectEditSaved([&] { TypeSeeingBox(c.row, c.typed, c.box); }, {}, c.patches, c.id);
    }
}

TEST_F(ServerProfiles, PasswordsKeepTheirBytesUnderTheMask) {
    // Plain passwords: the mask keeps the stored one, a new one keeps 19
    // characters, an emptied cell stores an empty one.
    const Bytes plain = Join({{0}, Repeat(kUpDownload, 6)});
    ShowMainBlock(0xab, plain);
    EXPECT_EQ(Value(6), u"*****");
    // The stars stand for the stored password. Typing them back must not store five literal stars,
    // hence no patches.
    ExpectEditSaved([&] { Type(6, u"*****"); }, {}, {}, 0xab);
    ShowMainBlock(0xab, plain);
    // The field has 20 bytes: 19 characters and the closing NUL.
    ExpectEditSaved([&] { TypeSeeingBox(6, std::u16string(25, u'p'), kCut19); }, {},
                    {{5 + 256, Join({Bytes(19, 'p'), {0}})}}, 0xab);
    ShowMainBlock(0xab, plain);
    // Row 14 is the password of the second profile, 8 rows after the first one's. The expected
    // change is a single NUL at the start of its field, at 5 + 291 + 256 = 552.
    ExpectEditSaved([&] { Type(14, u""); }, {}, {{5 + 291 + 256, {0}}}, 0xab);

    // Scrambled: "*****" keeps the bytes; any other text, the empty one too,
    // is scrambled over the whole field.
    const auto scrambled = [](const std::string& clear, size_t n) {
        // Padding comes before scrambling, so the zeros behind the text are scrambled too and the
        // comparison covers all n bytes.
        Bytes field = Padded(clear, n);
        HcfgScramblePassword(field.data(), int(n));
        return field;
    };
    // The nonzero fill makes a change to any of the 20 password bytes show up in the comparison.
    const Bytes f7 = Join({{1}, Record(292, {{256, Bytes(20, 0x5a)}, {277, kBlanks15}})});
    ShowMainBlock(0xf7, f7);
    ExpectEditSaved([&] { Type(6, u"*****"); }, {}, {}, 0xf7);
    ShowMainBlock(0xf7, f7);
    ExpectEditSaved([&] { Type(6, u""); }, {}, {{5 + 256, scrambled("", 20)}}, 0xf7);
    const Bytes s103 = Join({{1}, Record(298, {{282, {2}}, {283, kBlanks15}})});
    ShowMainBlock(0x103, s103);
    // 25 characters just fit the 26-byte field with its NUL, so no box may appear.
    ExpectEditSaved([&] { TypeSeeingBox(6, std::u16string(25, u'q'), nullptr); }, {},
                    {{5 + 256, scrambled(std::string(25, 'q'), 26)}}, 0x103);
    ShowMainBlock(0x103, s103);
    // One character more is cut to the same 25, so the stored bytes equal those of the edit
    // before; only the box differs.
    ExpectEditSaved(
        [&] { TypeSeeingBox(6, std::u16string(26, u'q'), u"Only the first 25 characters are used."); }, {},
        {{5 + 256, scrambled(std::string(25, 'q'), 26)}}, 0x103);
    // The two counts at 300 and 301 directly follow the 41-byte password at 259. Set to 1, they
    // would reveal a write running past the end of the field.
    ShowMainBlock(0x14e, Join({{0}, Record(327, {{300, {1}}, {301, {1}}, {302, kBlanks24}})}));
    ExpectEditSaved(
        [&] { TypeSeeingBox(8, std::u16string(41, u'w'), u"Only the first 40 characters are used."); }, {},
        {{5 + 259, scrambled(std::string(40, 'w'), 41)}}, 0x14e);
}

} // namespace serverprofiletables_test

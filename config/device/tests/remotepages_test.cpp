// The remote service pages in the editor's tree on files on disk: the
// cloud server profiles and their passwords, the pages that pick a profile
// by its index or by its place, the company address and the date and time
// rules.
#include "device_page_fixture.h"
#include "gridcelltypes.h"
#include "passwordscramble.h"
#include "servicepages.h"

#include <functional>
#include <string>
#include <vector>

namespace remotepages_test {

namespace tk = qx::testkit;
namespace {

using Bytes = std::vector<BYTE>;
using Lines = std::vector<std::pair<std::u16string, std::u16string>>;
using Texts = std::vector<std::u16string>;

using namespace device_page_bytes;

// Decimal digits and the minus sign are ASCII, so copying char by char gives valid UTF-16.
std::u16string Number(int n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}
// The name may have at most 24 characters, since the unsigned subtraction would wrap for a longer
// one. "Gamma" gets 19 blanks.
std::u16string Padded(const std::u16string& name) {
    return name + std::u16string(24 - name.size(), u' ');
}

// A cloud server profile of layout 01 (0x132) or 02 (0x135) with its index.
Bytes CloudProfile(WORD id, BYTE index, const std::string& name, const std::string& password = "pw") {
    // Layout 02 has the FTPS flag at +5, which moves the later fields by one byte: the server from
    // +5 to +6, the password from +135 to +136, the name from +176 to +177.
    const size_t shift = id == 0x135 ? 1 : 0;
    Bytes f = Zeroed(201 + shift);
    f[0] = index;
    Put(f, 5 + shift, Str("ftp.example.net"));
    Put(f, 85 + shift, Str("tester"));
    Put(f, 135 + shift, Scrambled(password));
    // 24 bytes padded with blanks; the block's last byte behind them stays 0 here.
    Put(f, 176 + shift, Str(name, 24, ' '));
    return f;
}

struct RemotePages : DevicePageFixture {};

} // namespace

// Opens nine pages in one file, applies them without an edit and expects the saved file to be the
// same byte for byte. Lists that name a profile draw on the two cloud blocks of the same file.
TEST_F(RemotePages, EveryBlockOpensItsPageWithItsRowsAndSavesUnchanged) {
    Bytes dateTime = Zeroed(80);
    Put(dateTime, 4, {1, 0, 5, 30, 1, 2, 20, 1, 168, 192});
    Put(dateTime, 30, Str("time.example.org"));
    // Four fields of 30 bytes each, from +4, +34, +64 and +94 up to the end at 124.
    Bytes company = Zeroed(124);
    Put(company, 4, Str("Acme"));
    Put(company, 34, Str("Main street 1"));
    Put(company, 64, Str("12345 Town"));
    Put(company, 94, Str("+49 30 1234"));
    // The firmware block keeps its server, user name and password at the offsets of cloud layout
    // 01.
    Bytes firmware = Zeroed(176);
    Put(firmware, 4, {1});
    Put(firmware, 5, Str("fw.example.net"));
    Put(firmware, 85, Str("fwuser"));
    Put(firmware, 135, Scrambled("fwpass"));
    const std::vector<std::pair<WORD, Bytes>> blocks = {
        {0x132, CloudProfile(0x132, 0, "Alpha")},
        {0x135, CloudProfile(0x135, 2, "Gamma")},
        {0x131, {1, 1}},
        {0x13D, {2, 0, 1}},
        {0x122, firmware},
        {0x130, {1, 1}},
        {0x11A, dateTime},
        {0x115, company},
        {0x134, {0}},
    };
    // 0x131 and 0x130 both store 1 and show different things: by index there is no profile 1, so
    // 0x131 shows "[2]"; by place the second profile block is Gamma, so 0x130 shows that name.
    const std::vector<std::pair<WORD, Lines>> pages = {
        {0x132,
         {{u"Server:", u"ftp.example.net"},
          {u"User name:", u"tester"},
          {u"Password:", u"*****"},
          {u"Profile name:", u"Alpha"}}},
        {0x135,
         {{u"Use FTPS (Applies only to test result upload):", u"No"},
          {u"Server:", u""},
          {u"User name:", u""},
          {u"Password:", u"*****"},
          {u"Profile name:", u"Gamma"}}},
        {0x131, {{u"Check:", u"Yes"}, {u"Config import server:", u"[2]"}}},
        {0x13D,
         {{u"Check:", u"No"},
          {u"Config import server:", Padded(u"Gamma")},
          {u"Import destination:", u"Current & backed up configuration"}}},
        {0x122,
         {{u"Firmware update check:", u"Yes"},
          {u"Update server:", u"fw.example.net"},
          {u"User name:", u"fwuser"},
          {u"Password:", u"*****"}}},
        {0x130, {{u"Check:", u"Yes"}, {u"Firmware update server:", Padded(u"Gamma")}}},
        {0x11A,
         {{u"Mode:", u"Automatic"},
          {u"Summer time mode:", u"Central european summer time (CEST)"},
          {u"Offset prefix:", u"-"},
          {u"Offset hour:", u"5"},
          {u"Offset minute:", u"30"},
          {u"Server address type:", u"Name"},
          {u"IPv4 number", u"192.168.1.20"},
          {u"IP name:", u"time.example.org"}}},
        {0x115,
         {{u"Company name:", u"Acme"},
          {u"Street:", u"Main street 1"},
          {u"ZIP/City:", u"12345 Town"},
          {u"Phone number:", u"+49 30 1234"}}},
        {0x134, {{u"Test result upload profile:", Padded(u"Alpha")}}},
    };
    // The cloud profile of layout 02 has its fields one byte later.
    Bytes& gamma = const_cast<Bytes&>(blocks[1].second);
    // Empties the server's 80 bytes from +6 and then the user name's 50 from +86, which end where
    // the password starts at +136. This has to come before ShowAll puts the blocks on disk.
    Put(gamma, 6, Bytes(80, 0));
    Put(gamma, 86, Bytes(50, 0));
    ShowAll(blocks, 0x132);
    // Taken before the first page is opened in the loop, so a change made by merely showing or
    // applying a page would be found.
    const Bytes before = FileBytes();
    for (const auto& [id, shown] : pages) {
        SCOPED_TRACE(id);
        ASSERT_NE(OpenPage(id), nullptr);
        EXPECT_EQ(Shown(), shown);
        // Compared page by page as well, so a failure names the block that Apply changed.
        const Bytes block = PageBlock();
        Apply();
        EXPECT_EQ(PageBlock(), block);
    }
    EXPECT_FALSE(tree.IsAnyModified());
    Save();
    EXPECT_EQ(FileBytes(), before);
}

// By index: three entries, a later block of an index replacing an earlier
// one, "[n]" for a gap, an index above 2 left out, names with their blanks
// and the higher of two equal names chosen. By place: the first three
// profile blocks in the file's order.
TEST_F(RemotePages, ProfileListsByIndexAndByPlace) {
    // Index 2 occurs twice, first as Gamma and later as Same, and Late has index 7. By index that
    // gives Same, a gap, Same; by place it gives Gamma, Same, Late, and the fourth profile block
    // is not offered.
    const std::vector<std::pair<WORD, Bytes>> blocks = {
        {0x135, CloudProfile(0x135, 2, "Gamma")},
        {0x132, CloudProfile(0x132, 0, "Same")},
        {0x132, CloudProfile(0x132, 7, "Late")},
        {0x135, CloudProfile(0x135, 2, "Same")},
        {0x131, {0, 0}},
        {0x130, {2, 0}},
        {0x134, {1}},
    };
    ShowAll(blocks, 0x131);
    const Texts byIndex = {Padded(u"Same"), u"[2]", Padded(u"Same")};
    EXPECT_EQ(Entries(2), byIndex);
    EXPECT_EQ(Value(2), Padded(u"Same"));
    // The label counts from 1 and the stored byte from 0, so "[2]" stores 1.
    ASSERT_TRUE(Choose(2, u"[2]"));
    EXPECT_EQ(PageBlock()[4], 1);
    // Both ends of the list read alike, so the entry is picked by position.
    ASSERT_TRUE(ChooseAt(2, 2));
    EXPECT_EQ(PageBlock()[4], 2) << "the second of equal names, by its place";

    ASSERT_NE(OpenPage(0x134), nullptr);
    EXPECT_EQ(Entries(1), byIndex);
    EXPECT_EQ(Value(1), u"[2]");

    ASSERT_NE(OpenPage(0x130), nullptr);
    EXPECT_EQ(Entries(2), (Texts{Padded(u"Gamma"), Padded(u"Same"), Padded(u"Late")}));
    // The stored 2 means the third profile block, whose own index of 7 plays no part here.
    EXPECT_EQ(Value(2), Padded(u"Late"));
    ASSERT_TRUE(Choose(2, Padded(u"Gamma")));
    EXPECT_EQ(PageBlock()[4], 0);
    // A text that is not in the list cannot be chosen, and the place stays 0.
    ASSERT_TRUE(Choose(2, u"Check:") == false);
    Save();
    EXPECT_EQ(SavedBlock(0x130)[4], 0);
    // The choice made on the first page is saved too, although two other pages were opened after
    // it.
    EXPECT_EQ(SavedBlock(0x131)[4], 2);

    // No profile at all: the gaps only, and an empty list by place.
    ShowAll({{0x13D, {1, 1, 0}}, {0x130, {0, 1}}}, 0x13D);
    // The three slots exist without a profile block, and a choice among them still stores an
    // index.
    EXPECT_EQ(Entries(2), (Texts{u"[1]", u"[2]", u"[3]"}));
    EXPECT_EQ(Value(2), u"[2]");
    ASSERT_TRUE(Choose(2, u"[3]"));
    EXPECT_EQ(PageBlock()[4], 2);
    ASSERT_NE(OpenPage(0x130), nullptr);
    EXPECT_EQ(Entries(2), Texts{});
    // With no profile blocks the list by place is empty, so the stored 0 selects nothing.
    EXPECT_EQ(Value(2), u"");
}

// The editor's Discard of the root while the page is shown copies the
// configuration: the page's lists are looked up again, never kept.
TEST_F(RemotePages, DiscardWhileAProfileListIsShown) {
    // Beta is the second profile block, so choosing it stores 1 in place of the 0 in the file.
    ShowAll(
        {{0x132, CloudProfile(0x132, 0, "Alpha")}, {0x135, CloudProfile(0x135, 1, "Beta")}, {0x130, {0, 0}}},
        0x130);
    ASSERT_TRUE(Choose(2, Padded(u"Beta")));
    Discard();
    ASSERT_NE(OpenPage(0x130), nullptr);
    // Alpha again: Discard put back the stored 0.
    EXPECT_EQ(Value(2), Padded(u"Alpha"));
    ASSERT_TRUE(Choose(2, Padded(u"Beta")));
    ASSERT_TRUE(Choose(1, u"Yes"));
    Save();
    // The whole block with its header, low bytes first: length 6, id 0x130, then place 1 at +4 and
    // the check at +5.
    EXPECT_EQ(SavedBlock(0x130), (Bytes{6, 0, 0x30, 1, 1, 1}));
}

// An edit with the boxes it brings up and the bytes it changes; an empty patches list means that
// the block must stay as it was.
struct EditCase {
    const char* name;
    WORD id;
    std::function<void(RemotePages&)> edit;
    std::vector<std::u16string> messages;          // the length boxes, in order
    std::vector<std::pair<size_t, Bytes>> patches; // block offsets
};

TEST_F(RemotePages, EditsAndPasswordsReachTheFile) {
    // Exactly five stars are the mask and keep the password, while three stars or an empty text
    // are stored as a new one. A shorter server name writes its characters and one NUL and leaves
    // the old bytes behind them; a shorter profile name is filled up with blanks to 24 bytes.
    const std::vector<EditCase> cases = {
        {"mask retyped keeps the password", 0x132, [](RemotePages& t) { t.Type(3, u"*****"); }, {}, {}},
        {"new password",
         0x132,
         [](RemotePages& t) { t.Type(3, u"s3cret"); },
         {},
         {{135, Scrambled("s3cret")}}},
        {"three stars are a password",
         0x132,
         [](RemotePages& t) { t.Type(3, u"***"); },
         {},
         {{135, Scrambled("***")}}},
        {"emptied password", 0x132, [](RemotePages& t) { t.Type(3, u""); }, {}, {{135, Scrambled("")}}},
        {"too long password",
         0x132,
         [](RemotePages& t) { t.Type(3, std::u16string(45, u'p')); },
         {u"Only the first 40 characters are used."},
         {{135, Scrambled(std::string(40, 'p'))}}},
        {"server keeps the field's tail",
         0x132,
         [](RemotePages& t) { t.Type(1, u"srv"); },
         {},
         {{5, Str("srv", 4)}}},
        {"too long server",
         0x132,
         [](RemotePages& t) { t.Type(1, std::u16string(85, u's')); },
         {u"Only the first 79 characters are used."},
         {{5, Str(std::string(79, 's'), 80)}}},
        {"short name padded, 25th byte untouched",
         0x132,
         [](RemotePages& t) { t.Type(4, u"Cloud"); },
         {},
         {{176, Str("Cloud", 24, ' ')}}},
        {"too long name",
         0x132,
         [](RemotePages& t) { t.Type(4, std::u16string(30, u'n')); },
         {u"Only the first 24 characters are used."},
         {{176, Str(std::string(24, 'n'))}}},
        {"layout 02 FTPS and password",
         0x135,
         [](RemotePages& t) {
             // The FTPS row comes first in layout 02, so the password is in row 4 instead of row
             // 3.
             ASSERT_TRUE(t.Choose(1, u"Yes"));
             t.Type(4, u"abc");
         },
         {},
         {{5, {1}}, {136, Scrambled("abc")}}},
        {"firmware user name too long",
         0x122,
         [](RemotePages& t) { t.Type(3, std::u16string(50, u'u')); },
         {u"Only the first 49 characters are used."},
         {{85, Str(std::string(49, 'u'), 50)}}},
        {"firmware password and check",
         0x122,
         [](RemotePages& t) {
             // Two rows edited in turn: the second edit must not undo the password typed just
             // before.
             t.Type(4, u"fw");
             ASSERT_TRUE(t.Choose(1, u"No"));
         },
         {},
         {{4, {0}}, {135, Scrambled("fw")}}},
    };
    Bytes firmware = Zeroed(176);
    Put(firmware, 4, {1});
    // The old name fills its 50 bytes with 49 letters and a NUL, so the cut name of the same
    // length has to replace it entirely.
    Put(firmware, 85, Str(std::string(49, 'x'), 50));
    Put(firmware, 135, Scrambled("old"));
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes cloud = c.id == 0x132 ? CloudProfile(0x132, 0, "Alpha") : CloudProfile(0x135, 1, "Beta");
        // A server of full length makes the tail visible: after "srv" and its NUL, the remaining
        // bytes must still be the old letters.
        if (c.id == 0x132) Put(cloud, 5, Str(std::string(79, 'q'), 80));
        // The index leaves out the header: for 0x132 it is 201 - 4 - 1 = 196, block offset 200,
        // which is 176 + 24. For 0x135 both the field and this byte lie one further.
        cloud[201 - 4 + (c.id == 0x135) - 1] = 0x5A; // the name's 25th byte
        ShowAll({{c.id, c.id == 0x122 ? firmware : cloud}}, c.id);
        // Already holds the 0x5A, so a name written with 25 bytes would fail the comparison.
        Bytes expected = PageBlock();
        std::vector<tk::MessageBoxSeen> seen(c.messages.size());
        for (auto& s : seen)
            AnswerBox(IDOK, &s);
        c.edit(*this);
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(seen[i].text, c.messages[i]);
        for (const auto& [offset, bytes] : c.patches)
            expected = hcfg_page_bytes::Patched(expected, offset, bytes);
        EXPECT_EQ(PageBlock(), expected);
        Save();
        EXPECT_EQ(SavedBlock(c.id), expected);
    }
}

// A typed password is drawn as stars: two secrets of one length render
// alike, while the same texts in the user name row do not.
TEST_F(RemotePages, PasswordCellsShowStars) {
    // Loads a fresh profile on each call, so two renderings of one row differ only by the text
    // typed.
    auto rendered = [this](int row, const std::u16string& typed) {
        ShowAll({{0x132, CloudProfile(0x132, 0, "Alpha")}}, 0x132);
        Type(row, typed);
        std::string bytes = RenderedGrid();
        Save();
        return bytes;
    };
    const std::string secret = rendered(3, u"abcdef");
    // Two empty renderings would be equal as well and prove nothing.
    ASSERT_FALSE(secret.empty());
    EXPECT_TRUE(rendered(3, u"uvwxyz") == secret);
    // The counter-check: in a plain row a different text does change the picture, so the equality
    // above comes from the stars.
    EXPECT_FALSE(rendered(2, u"abcdef") == rendered(2, u"uvwxyz"));
    ShowAll({{0x132, CloudProfile(0x132, 0, "Alpha")}}, 0x132);
    // The type of the cell is checked as well: the password row has the star-drawing cell and the
    // user name row does not.
    EXPECT_NE(dynamic_cast<CGridCellPassword*>(Grid().GetCell(3, 1)), nullptr);
    EXPECT_EQ(dynamic_cast<CGridCellPassword*>(Grid().GetCell(2, 1)), nullptr);
}

// One "Please note" box per row too long, the edited row only; the rows
// are written as 30 zero-filled bytes.
TEST_F(RemotePages, CompanyAddressRows) {
    Bytes company = Zeroed(124);
    // Long old texts in two rows, so bytes left over from a shorter new text would show up in the
    // file.
    Put(company, 34, Str(std::string(29, 's')));
    Put(company, 64, Str(std::string(29, 'z')));
    ShowAll({{0x115, company}}, 0x115);
    Grid().SetItemText(2, 1, CString(std::u16string(40, u'x').c_str())); // not edited: no box
    tk::MessageBoxSeen seen;
    AnswerBox(IDOK, &seen);
    // 35 characters are cut to 29, which leaves room for a NUL in the field of 30.
    Type(1, std::u16string(35, u'c'));
    EXPECT_EQ(seen.caption, u"Please note");
    EXPECT_EQ(seen.text, u"Only the first 29 characters are used.");
    // The style also carries the button bits; the mask leaves only the icon to compare.
    EXPECT_EQ(seen.style & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(Value(1), std::u16string(29, u'c'));
    // The save after this writes row 2 as well: its 40 characters are cut to 29, though no box
    // came up for them.
    Type(3, u"1 Town");
    Save();
    // Built from zeros and not from the old block, so the 23 letters left of the old town must be
    // gone behind "1 Town".
    Bytes expected = Zeroed(124);
    Put(expected, 4, Str(std::string(29, 'c')));
    Put(expected, 34, Str(std::string(29, 'x')));
    Put(expected, 64, Str("1 Town"));
    const Bytes saved = SavedBlock(0x115);
    EXPECT_EQ(Bytes(saved.begin() + 4, saved.end()), expected);
}

// Starts from the stored sign, hour and minute, edits one row and names the three bytes expected
// afterwards. A sign of 0 is minus and 1 is plus.
struct OffsetCase {
    const char* name;
    BYTE sign, hour, minute;
    int row;              // edited: 3 prefix, 4 hour, 5 minute
    std::u16string typed; // typed, or the prefix chosen
    BYTE storedSign, storedHour, storedMinute;
    bool refused = false;
};

TEST_F(RemotePages, DateTimeOffsetRules) {
    // The offset is held between -12:00 and +14:00. At either end the minutes become 0, so -5:30
    // with hour 13 ends as -12:00, and +13:45 turned to minus does too. Hour 13 with plus keeps
    // its 30 minutes. Minutes above 59 become 59 and a negative hour becomes 0.
    const std::vector<OffsetCase> cases = {
        {"minus, hour 13", 0, 5, 30, 4, u"13", 0, 12, 0},
        {"plus, hour 14 keeps minute 0", 1, 5, 30, 4, u"14", 1, 14, 0},
        {"plus, hour 13", 1, 5, 30, 4, u"13", 1, 13, 30},
        {"plus, hour 14 with minute 30", 1, 14, 0, 5, u"30", 1, 14, 0},
        {"minus after plus, hour 13", 1, 13, 45, 3, u"-", 0, 12, 0},
        {"plus after minus, hour 12", 0, 12, 0, 3, u"+", 1, 12, 0},
        {"minute 75", 1, 2, 0, 5, u"75", 1, 2, 59},
        {"negative hour", 1, 2, 10, 4, u"-3", 1, 0, 10},
        // A text that is no number is refused and the offset kept.
        {"hour without a number", 0, 2, 10, 4, u"x", 0, 2, 10, true},
        {"hour with a decimal sign", 0, 2, 10, 4, u"1.5", 0, 2, 10, true},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes f = Zeroed(80);
        Put(f, 5, {c.sign, c.hour, c.minute});
        ShowAll({{0x11A, f}}, 0x11A);
        // The prefix is picked from a list, while hour and minute are typed.
        if (c.row == 3)
            ASSERT_TRUE(Choose(3, c.typed));
        else if (c.refused)
            TypeRefused(c.row, c.typed);
        else
            Type(c.row, c.typed);
        // Both rows are read whichever was edited, as a change of one can correct the other.
        EXPECT_EQ(Value(4), Number(c.storedHour));
        EXPECT_EQ(Value(5), Number(c.storedMinute));
        Save();
        const Bytes block = SavedBlock(0x11A);
        EXPECT_EQ((Bytes{block[5], block[6], block[7]}), (Bytes{c.storedSign, c.storedHour, c.storedMinute}));
    }
}

TEST_F(RemotePages, DateTimeServerAddressAndName) {
    const struct {
        std::u16string typed;
        Bytes stored;
        bool refused = false;
    } addresses[] = {
        {u"192.168.1.20", {20, 1, 168, 192}},
        {u"10.0.0.300", {0, 0, 0, 0}, true}, // the address stays
        {u"1.2", {2, 1, 0, 0}},
    };
    for (const auto& [typed, stored, refused] : addresses) {
        ShowAll({{0x11A, Zeroed(80)}}, 0x11A);
        if (refused)
            TypeRefused(7, typed);
        else
            Type(7, typed);
        Save();
        const Bytes block = SavedBlock(0x11A);
        // The address takes the four bytes from +10 to +13.
        EXPECT_EQ(Bytes(block.begin() + 10, block.begin() + 14), stored)
            << std::string(typed.begin(), typed.end());
    }
    // Goes on with the file of the last address case; its name field is still empty.
    ASSERT_NE(OpenPage(0x11A), nullptr);
    tk::MessageBoxSeen seen;
    AnswerBox(IDOK, &seen);
    Type(8, std::u16string(60, u'n'));
    EXPECT_EQ(seen.text, u"Only the first 49 characters are used.");
    EXPECT_EQ(Value(8), std::u16string(49, u'n'));
    Save();
    const Bytes saved = SavedBlock(0x11A);
    // The name field runs from +30 to the block's end at 80, so 49 letters and a NUL fill it
    // exactly.
    EXPECT_EQ(Bytes(saved.begin() + 30, saved.end()), Str(std::string(49, 'n'), 50));
}

} // namespace remotepages_test

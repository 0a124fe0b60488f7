// The management interface and profile pages in the editor's tree on files
// on disk: rows offered by the interface mask, the profile slots, the
// addresses, the DHCP range, the lease time and the texts' lengths.
#include "device_page_fixture.h"
#include "servicepages.h"

#include <functional>
#include <string>
#include <vector>

namespace managpages_test {

namespace tk = qx::testkit;
namespace {

using namespace device_page_bytes;
using Lines = std::vector<std::pair<std::u16string, std::u16string>>;
using Texts = std::vector<std::u16string>;

// Keeps the order of the rows, so a comparison of labels also fails when two rows change places.
Texts LabelsOf(const Lines& lines) {
    Texts labels;
    for (const auto& [label, value] : lines)
        labels.push_back(label);
    return labels;
}

// A management profile of layout 01 (0x141, 184 bytes) or 02 (0x14a, 449
// bytes) with its index, offered mask and name.
Bytes Profile(WORD id, BYTE index, WORD mask, const std::string& name, DWORD lease = 5400) {
    // Sizes here, and the offsets given to Put, count from the block's start with its 4-byte
    // header, while the vector begins behind that header: 184 gives 180 bytes, and f[0] is block
    // offset 4.
    Bytes f = Zeroed(id == 0x141 ? 184 : 449);
    f[0] = index;
    // The mask is a u16 at +5, low byte first.
    Put(f, 5, {BYTE(mask), BYTE(mask >> 8)});
    Put(f, 9, Str("wlan-ssid"));
    Put(f, 42, Scrambled("wlanpass"));
    Put(f, 97, {100, 1, 168, 192, 200, 1, 168, 192});
    // The lease is stored in seconds. The default of 5400 is an hour and a half, so a page that
    // wrote back the whole hours it displays would be noticed.
    Put(f, 155, hcfg_page_bytes::Le32(lease));
    // The name fills 24 bytes, padded with blanks. One more byte follows it up to the block's end:
    // 159 + 24 + 1 = 184 and 424 + 24 + 1 = 449.
    Put(f, id == 0x141 ? 159 : 424, Str(name, 24, ' '));
    // Only layout 02 has the VPN fields, and they lie in front of its name.
    if (id == 0x14a) {
        Put(f, 283, Scrambled("secret", 50));
        Put(f, 383, Scrambled("vpnpass"));
    }
    return f;
}

// A named type lets the edit functions in ProfileEdit take the running test by reference and drive
// it from outside the class.
struct ManagPages : DevicePageFixture {};

} // namespace

// A case of either mask test: id picks the block layout, mask goes into its bytes, and labels
// lists the expected rows in order without the grid's header row.
struct MaskCase {
    WORD id;
    WORD mask;
    Texts labels;
    Texts offered; // the interface row's entries
};

// The interface row exists while the u16 mask is not 0 and offers the
// interfaces whose bit is set; saving compares with all three.
TEST_F(ManagPages, InterfaceRowsFollowTheOfferedMask) {
    const Texts addresses = {u"IP address:", u"Net mask:", u"Gateway:"};
    // The address rows close the list on both pages, so a case names only the rows in front of
    // them.
    auto with = [&](Texts front) {
        front.insert(front.end(), addresses.begin(), addresses.end());
        return front;
    };
    // Bit 1 is Ethernet, 2 is USB and 4 is WLAN, so 5 offers the first and the last. Masks 8 and
    // 0x100 hold none of these bits and still expect the row; 0x100 lies wholly in the high byte,
    // so a page reading only one byte would miss it.
    const std::vector<MaskCase> cases = {
        {0xEB, 0, addresses, {}},
        {0xEB, 7, with({u"Interface:"}), {u"Ethernet", u"USB / Ethernet", u"WLAN"}},
        {0xEB, 2, with({u"Interface:"}), {u"USB / Ethernet"}},
        {0xEB, 8, with({u"Interface:"}), {}},
        {0xEB, 0x100, with({u"Interface:"}), {}},
        {0xEF, 0, with({u"Start manag. interface:"}), {}},
        {0xEF, 5, with({u"Start manag. interface:", u"Interface:"}), {u"Ethernet", u"WLAN"}},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << " mask " << c.mask);
        // 0xEF has one byte more than 0xEB in front of its addresses: they start at +8 instead of
        // +7, and the block is 20 bytes long instead of 19.
        Bytes f = Zeroed(c.id == 0xEB ? 19 : 20);
        Put(f, 4, {BYTE(c.mask), BYTE(c.mask >> 8)});
        Put(f, c.id == 0xEB ? 7 : 8, {1, 0, 0, 10, 0, 255, 255, 255, 254, 0, 0, 10});
        Show(c.id, f);
        EXPECT_EQ(LabelsOf(Shown()), c.labels);
        // Row 0 is the header and the addresses are the last three rows, so 3 labels put the IP
        // address in row 1 and 5 labels put it in row 3.
        const int ipRow = int(c.labels.size()) - 2;
        EXPECT_EQ(Value(ipRow), u"10.0.0.1");
        EXPECT_EQ(Value(ipRow + 1), u"255.255.255.0");
        EXPECT_EQ(Value(ipRow + 2), u"10.0.0.254");
        const int interfaceRow = c.id == 0xEB ? 1 : 2;
        if (c.labels.size() > 4) {
            EXPECT_EQ(Entries(interfaceRow), c.offered);
            // Stored 0 (Ethernet): shown only where it is offered.
            EXPECT_EQ(Value(interfaceRow),
                      c.offered.empty() || c.offered[0] != u"Ethernet" ? u"" : u"Ethernet");
        }
        Touch(ipRow);
        Save();
        // The saved block carries its 4-byte header, which f does not have.
        const Bytes saved = SavedBlock(c.id);
        EXPECT_EQ(Bytes(saved.begin() + 4, saved.end()), f) << "unchanged";
    }
}

// Missing groups count as leading zeros: "10.1.2" is stored as {2, 1, 10, 0}, which is 0.10.1.2. A
// group above 255 or below 0 makes the page refuse the whole text.
TEST_F(ManagPages, AddressesAreTypedAsTheUserWritesThem) {
    // No bytes: the text is refused and the mask stays as it was.
    const std::vector<std::pair<std::u16string, Bytes>> cases = {
        {u"10.0.0.300", {}},
        {u"10.1.2", {2, 1, 10, 0}},
        {u"-1.0.0.1", {}},
        {u"192.168.1.20", {20, 1, 168, 192}},
    };
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(std::string(typed.begin(), typed.end()));
        Bytes f = Zeroed(19);
        // Mask 4 offers only WLAN, and the 2 at +6 is WLAN already chosen, so choosing it again
        // below leaves these bytes equal.
        Put(f, 4, {4, 0, 2});
        Show(0xEB, f);
        ASSERT_EQ(Label(3), u"Net mask:");
        if (stored.empty())
            TypeRefused(3, typed);
        else
            Type(3, typed);
        // The edit of another row shows that a refused text is not carried into the block by a
        // later write.
        ASSERT_TRUE(Choose(1, u"WLAN"));
        Save();
        Bytes expected = f;
        // The net mask lies at +11, behind the four bytes of the IP address at +7.
        if (!stored.empty()) Put(expected, 11, stored);
        const Bytes saved = SavedBlock(0xEB);
        EXPECT_EQ(Bytes(saved.begin() + 4, saved.end()), expected);
    }
}

// Five slots by index: names with their blanks, "[n]" for gaps, an index
// of 5 or more left out, the later block of an index and the last of equal
// names winning.
TEST_F(ManagPages, ProfileSlotsOfTheInterface) {
    // Layout of the 27 bytes: the start flag at +4, the host name in 20 bytes from +5, one byte at
    // +25 and the profile index at +26. Indexing the vector directly needs the 4 header bytes
    // taken off, unlike Put.
    Bytes interface = Zeroed(27);
    Put(interface, 4, {1});
    Put(interface, 5, Str("tester-01  "));
    // A marker right behind the host name: a terminating NUL written after 20 characters would
    // overwrite it.
    interface[25 - 4] = 0x77;
    interface[26 - 4] = 3;
    const std::vector<std::pair<WORD, Bytes>> blocks = {
        {0x141, Profile(0x141, 0, 0, "Office")},
        {0x14A, Profile(0x14A, 3, 0, "Old")},
        {0x14A, Profile(0x14A, 7, 0, "Seven")},
        {0x14A, Profile(0x14A, 3, 0, "Office")},
        {0x140, interface},
    };
    ShowAll(blocks, 0x140);
    // 6 letters and 18 blanks make the 24 bytes of the stored name.
    const std::u16string office = u"Office" + std::u16string(18, u' ');
    EXPECT_EQ(Shown(), (Lines{{u"Start manag. interface:", u"Yes"},
                              {u"Hostname:", u"tester-01"},
                              {u"Management profile:", office}}));
    EXPECT_EQ(Entries(3), (Texts{office, u"[2]", u"[3]", office, u"[5]"}));
    // The gap labels count from 1 and the stored index from 0, so "[2]" stores 1.
    ASSERT_TRUE(Choose(3, u"[2]"));
    EXPECT_EQ(PageBlock()[26], 1);
    // Slots 0 and 3 carry the same text, so only a choice by position can tell them apart.
    ASSERT_TRUE(ChooseAt(3, 0));
    EXPECT_EQ(PageBlock()[26], 0) << "the first of equal names, by its place";
    ASSERT_TRUE(ChooseAt(3, 3));
    EXPECT_EQ(PageBlock()[26], 3) << "the last of equal names, by its place";

    // Shown without its trailing blanks; a host name of 25: cut to 20 with
    // the message, stored without a NUL,
    // the byte behind it untouched.
    tk::MessageBoxSeen seen;
    // The answer has to be set up before the typing, because the box appears while the edit is
    // being handled.
    AnswerBox(IDOK, &seen);
    Type(2, u"abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(seen.text, u"Only the first 20 characters are used.");
    EXPECT_EQ(Value(2), u"abcdefghijklmnopqrst");
    Save();
    // Starting from the original block keeps the marker at +25 in the expectation.
    Bytes expected = interface;
    Put(expected, 5, Str("abcdefghijklmnopqrst"));
    expected[26 - 4] = 3;
    const Bytes saved = SavedBlock(0x140);
    EXPECT_EQ(Bytes(saved.begin() + 4, saved.end()), expected);

    // A stored index of 7 selects nothing; without profile blocks the slots stay.
    interface[26 - 4] = 7;
    ShowAll({{0x140, interface}}, 0x140);
    EXPECT_EQ(Entries(3), (Texts{u"[1]", u"[2]", u"[3]", u"[4]", u"[5]"}));
    EXPECT_EQ(Value(3), u"");
    // Editing another row and saving must not replace the index that the list could not show.
    Type(2, u"short");
    Save();
    EXPECT_EQ(SavedBlock(0x140)[26], 7);
}

// The editor's Discard of the root while the page is shown copies the
// configuration; the slots are found again on the copy.
TEST_F(ManagPages, DiscardWhileTheInterfaceIsShown) {
    // The zeroed interface block stores index 0, for which there is no profile; the only profile
    // has index 1.
    ShowAll({{0x141, Profile(0x141, 1, 0, "One")}, {0x140, Zeroed(27)}}, 0x140);
    ASSERT_TRUE(Choose(3, u"One" + std::u16string(21, u' ')));
    Discard();
    ASSERT_NE(OpenPage(0x140), nullptr);
    // Discard took back the first choice, so index 0 is shown again as a gap. The same choice must
    // then work once more and reach the file.
    EXPECT_EQ(Value(3), u"[1]");
    ASSERT_TRUE(Choose(3, u"One" + std::u16string(21, u' ')));
    Save();
    EXPECT_EQ(SavedBlock(0x140)[26], 1);
}

TEST_F(ManagPages, ProfileRowsFollowTheOfferedMask) {
    // Both layouts have the IP rows, only 0x14A has the VPN rows, and the WLAN rows appear with
    // mask bit 4.
    const Texts ip = {u"IP mode:",
                      u"IP address:",
                      u"Net mask:",
                      u"Gateway:",
                      u"DHCP server - Start IP:",
                      u"DHCP server - End IP:",
                      u"DHCP server - Domain name:",
                      u"DHCP server - Reserv time:"};
    const Texts vpn = {u"Use VPN:",         u"VPN Server address type:",
                       u"VPN IPv4 number:", u"VPN IPv6 number:",
                       u"VPN IP name:",     u"VPN Local port (0 = automatic):",
                       u"VPN Gateway ID:",  u"VPN Shared secret:",
                       u"VPN Username:",    u"VPN Password:"};
    const Texts wlan = {u"WLAN - Mode:", u"WLAN - SSID:", u"WLAN - Password:",
                        u"WLAN - Channel (2,4 GHz = 1...11; 5 GHz = 52,56,60,64):"};
    auto join = [](std::initializer_list<Texts> parts) {
        Texts out;
        for (const Texts& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const Texts name = {u"Profile name:"};
    // The rows add up by group: 0x14A with mask 4 has 1 + 4 + 8 + 10 + 1 = 24 rows, so the name is
    // in row 24. With mask 3 the interface row stays and the WLAN rows go.
    const std::vector<MaskCase> cases = {
        {0x14A, 0, join({ip, vpn, name}), {}},
        {0x14A, 3, join({{u"Interface:"}, ip, vpn, name}), {u"Ethernet", u"USB / Ethernet"}},
        {0x14A, 4, join({{u"Interface:"}, wlan, ip, vpn, name}), {u"WLAN"}},
        {0x141, 7, join({{u"Interface:"}, wlan, ip, name}), {u"Ethernet", u"USB / Ethernet", u"WLAN"}},
        {0x141, 0, join({ip, name}), {}},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << " mask " << c.mask);
        Show(c.id, Profile(c.id, 0, c.mask, "Lab"));
        EXPECT_EQ(LabelsOf(Shown()), c.labels);
        // With mask 0 there is no interface row, and row 1 is the IP mode.
        if (c.mask) {
            EXPECT_EQ(Entries(1), c.offered);
        }
        // The name is the last row in both layouts, shown without the blanks that pad it in the
        // block.
        EXPECT_EQ(Value(int(c.labels.size())), u"Lab");
        const Bytes before = PageBlock();
        // Applying without an edit must keep what the rows show only in part, such as the 5400
        // seconds shown as whole hours and the passwords shown as a mask.
        Apply();
        EXPECT_EQ(PageBlock(), before) << "applied untouched";
    }
}

// One edit and its whole effect: the boxes it brings up in order, the bytes it changes and the
// rows to read afterwards. A byte not named in patches has to stay as it was.
struct ProfileEdit {
    const char* name;
    WORD mask;
    std::function<void(ManagPages&)> edit;
    std::vector<std::u16string> messages;
    std::vector<std::pair<size_t, Bytes>> patches;                // block offsets
    std::vector<std::pair<std::u16string, std::u16string>> shown; // label, value after the edit
    // Two whole hours, so a lease that falls to one hour is seen as a change. The cases about kept
    // seconds pass 5400 instead.
    DWORD lease = 7200;
};

TEST_F(ManagPages, ProfileEditsReachTheFile) {
    // Row numbers with mask 4: interface 1, WLAN 2..5, IP mode 6, addresses
    // 7..11, domain 12, lease 13, VPN 14..23, name 24.
    auto row = [](ManagPages& t, const std::u16string& label) {
        // Rows are found by label because the mask moves them: the IP mode is row 6 with mask 4
        // and row 1 with mask 0.
        for (int r = 1; r < t.Rows(); ++r)
            if (t.Label(r) == label) return r;
        ADD_FAILURE() << "no row";
        return 1;
    };
    // The edit runs later, in the loop over the cases, so it captures copies; references to these
    // parameters would dangle by then.
    auto type = [row](const std::u16string& label, const std::u16string& text) {
        return [row, label, text](ManagPages& t) { t.Type(row(t, label), text); };
    };
    // Limits the cases walk through: eight stars typed as a WLAN password mean no change; a DHCP
    // end below the start is raised to the start, and a start above the end pulls the end up; the
    // lease is held between 1 and 99999 hours. 5400 seconds show as 1 hour, and typing that same 1
    // keeps 5400 instead of storing 3600.
    const std::vector<ProfileEdit> cases = {
        {"password mask retyped", 4, type(u"WLAN - Password:", u"********"), {}, {}, {}},
        {"password too short",
         4,
         type(u"WLAN - Password:", u"abc"),
         {u"String is too short! Please enter a minimum of 8 characters."},
         {{42, Scrambled("90817263")}},
         {}},
        {"new password",
         4,
         type(u"WLAN - Password:", u"longpassword"),
         {},
         {{42, Scrambled("longpassword")}},
         {}},
        {"SSID cleared",
         4,
         type(u"WLAN - SSID:", u""),
         {u"String is too short! Please enter a minimum of 1 characters."},
         {{9, {'9', 0}}},
         {{u"WLAN - SSID:", u"9"}}},
        {"DHCP end below start",
         0,
         type(u"DHCP server - End IP:", u"192.168.1.20"),
         {},
         {{101, {100, 1, 168, 192}}},
         {{u"DHCP server - End IP:", u"192.168.1.100"}}},
        {"DHCP start above end",
         0,
         type(u"DHCP server - Start IP:", u"192.168.1.250"),
         {},
         {{97, {250, 1, 168, 192, 250, 1, 168, 192}}},
         {{u"DHCP server - End IP:", u"192.168.1.250"}}},
        {"lease 0",
         0,
         type(u"DHCP server - Reserv time:", u"0"),
         {},
         {{155, hcfg_page_bytes::Le32(3600)}},
         {{u"DHCP server - Reserv time:", u"1 Hours"}}},
        {"lease 100000",
         0,
         type(u"DHCP server - Reserv time:", u"100000"),
         {},
         {{155, hcfg_page_bytes::Le32(99999u * 3600)}},
         {{u"DHCP server - Reserv time:", u"99999 Hours"}}},
        {"lease untouched keeps its seconds",
         0,
         type(u"IP mode:", u"x"),
         {},
         {},
         {{u"DHCP server - Reserv time:", u"1 Hours"}},
         5400},
        {"lease typed as shown keeps its seconds",
         0,
         type(u"DHCP server - Reserv time:", u"1"),
         {},
         {},
         {{u"DHCP server - Reserv time:", u"1 Hours"}},
         5400},
        {"name of 30",
         0,
         type(u"Profile name:", std::u16string(30, u'n')),
         {u"Only the first 24 characters are used."},
         {{424, Str(std::string(24, 'n'))}},
         {}},
        {"IPv6 groups",
         0,
         [row](ManagPages& t) {
             // What the cell's fixed-form editor leaves in the cell.
             const int r = row(t, u"VPN IPv6 number:");
             // Setting the text alone is no edit: OnEndEditCell makes the page take the cell, and
             // Transfer(FALSE) then shows the stored value, which brings the zero-padded groups.
             // In the block the groups keep their order and each has its low byte first, so 2001
             // is stored as 01 20.
             t.Grid().SetItemText(r, 1, u"2001:db8:0:0:0:0:0:1");
             t.page->OnEndEditCell(r, 1);
             t.page->Transfer(FALSE);
         },
         {},
         {{165, {0x01, 0x20, 0xb8, 0x0d, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0}}},
         {{u"VPN IPv6 number:", u"2001:0db8:0000:0000:0000:0000:0000:0001"}}},
        {"shared secret over 50 bytes",
         0,
         type(u"VPN Shared secret:", u"psk"),
         {},
         {{283, Scrambled("psk", 50)}},
         {}},
        {"VPN password too short",
         0,
         type(u"VPN Password:", u"x"),
         {u"String is too short! Please enter a minimum of 8 characters."},
         {{383, Scrambled("90817263")}},
         {}},
        {"VPN port and server type",
         0,
         [row](ManagPages& t) {
             // 4500 is 0x1194, stored low byte first at +231 as 94 11.
             t.Type(row(t, u"VPN Local port (0 = automatic):"), u"4500");
             ASSERT_TRUE(t.Choose(row(t, u"VPN Server address type:"), u"IPv6 number"));
         },
         {},
         {{160, {1}}, {231, {0x94, 0x11}}},
         {}},
        {"domain name too long",
         0,
         type(u"DHCP server - Domain name:", std::u16string(55, u'd')),
         {u"Only the first 49 characters are used."},
         {{105, Str(std::string(49, 'd'), 50)}},
         {}},
    };
    for (const ProfileEdit& c : cases) {
        SCOPED_TRACE(c.name);
        Show(0x14A, Profile(0x14A, 0, c.mask, "Lab", c.lease));
        // Read from the page with its header, so the patch offsets apply as they stand.
        Bytes expected = PageBlock();
        // Sized once before the addresses are handed out; growing the vector later would move its
        // elements and leave those pointers dangling.
        std::vector<tk::MessageBoxSeen> seen(c.messages.size());
        for (auto& s : seen)
            AnswerBox(IDOK, &s);
        c.edit(*this);
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(seen[i].text, c.messages[i]);
        for (const auto& [label, value] : c.shown)
            EXPECT_EQ(Value(row(*this, label)), value);
        for (const auto& [offset, bytes] : c.patches)
            expected = hcfg_page_bytes::Patched(expected, offset, bytes);
        // The page's block is compared before the save and the file's after it, which separates a
        // wrong edit from a wrong write.
        EXPECT_EQ(PageBlock(), expected);
        Save();
        EXPECT_EQ(SavedBlock(0x14A), expected);
    }
}

} // namespace managpages_test

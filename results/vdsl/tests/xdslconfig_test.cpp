// The xDSL configuration page and its CSV through the test host.
#include "vdsl_host.h"

#include "vdslresource.h"
#include "xdslconfig.h"

#include <gtest/gtest.h>

namespace xdslconfig_test {
namespace {

using viewerhost::Bytes;
using viewerhost::CsvLines;
using viewerhost::CsvSection;
using viewerhost::GridTexts;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;
using Lines = std::vector<std::u16string>;

// A configuration body of the type's length: mode, protocol, profile and
// the block flags.
Bytes Config(WORD type, BYTE mode, BYTE protocol, WORD flags) {
    // Type 171 is four bytes longer, which is the bridge VLAN block at 461 to 464; the other types
    // end at the NAT byte 460.
    Bytes b(type == 171 ? 465 : 461, 0);
    b[0] = mode;
    b[1] = protocol;
    // The 15 characters fill bytes 3 to 17 without a terminator and end right before the flags at
    // 18, so with flags set the name is bounded by its field length and not by a zero.
    const char profile[] = "Profile-fifteen";
    for (size_t i = 0; i < 15; ++i)
        b[3 + i] = BYTE(profile[i]);
    // Type 171 holds its flags as a little-endian word at 18 and 19, the others as the single byte
    // 18, where the cast drops a flag such as 0x100.
    if (type == 171)
        PutLittleW(b, 18, flags);
    else
        b[18] = BYTE(flags);
    return b;
}

class XdslConfigPage : public vdsltest::VdslPages {
protected:
    // Opens a protocol with this one record and selects its page in the Config group. The result
    // is null when the protocol does not open or the page has another class, so callers assert on
    // it before use.
    CXdslConfig* Open(WORD type, const Bytes& body, int version = 6) {
        if (!OpenProtocol(version, {Rec(version, type, body)})) return nullptr;
        return dynamic_cast<CXdslConfig*>(SelectInGroup(u"Config", type));
    }
};

// The flags are 0 here, so the WAN grid keeps just its caption row and the LAN grid stays hidden
// with its label. Mode 24 drops the Protocol row although the record holds protocol 3; the codes
// 60 and 9 have no name but still give their rows.
TEST_F(XdslConfigPage, HeaderRowsAndBridgeModes) {
    struct Case {
        WORD type;
        BYTE mode, protocol;
        Rows header;
    };
    const Case cases[] = {
        {145, 25, 3, {{u"Mode:", u"Router"}, {u"Protocol:", u"IP"}, {u"Profil name:", u"Profile-fifteen"}}},
        {162, 24, 3, {{u"Mode:", u"Bridge"}, {u"Profil name:", u"Profile-fifteen"}}},
        {171,
         60,
         9,
         {{u"Mode:", u"!!! Unknown value !!!"},
          {u"Protocol:", u"!!! Unknown value !!!"},
          {u"Profil name:", u"Profile-fifteen"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CXdslConfig* page = Open(c.type, Config(c.type, c.mode, c.protocol, 0));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(GridTexts(&page->m_gridWanHeader), c.header);
        EXPECT_EQ(GridTexts(&page->m_gridWan), (Rows{{u"Parameter", u"Value"}}));
        EXPECT_FALSE(page->m_gridLan.IsWindowVisible());
        EXPECT_FALSE(page->m_stcLanLabel.IsWindowVisible());
    }
}

// Fills one record with blocks for both sides and checks the grids and the CSV against it. In the
// grids the NAT and bridge VLAN rows close the WAN side; in the CSV those two lines come last,
// after the port and LAN lines.
TEST_F(XdslConfigPage, PartsByTheirFlagsOnTheWanAndLanSides) {
    Bytes b = Config(171, 24, 0, 0x01 | 0x04 | 0x08 | 0x20 | 0x40 | 0x80 | 0x100);
    // PPP: user, password never read, set WAN IP.
    b[51] = 'u', b[52] = 's';
    // A single password character still shows as five stars, so the mask does not tell its length.
    b[51 + 50] = 'x';
    b[51 + 70] = 1;
    // ATM: the single PVC and entry 2 of the list.
    b[20] = 3, b[21] = 8, PutLittleW(b, 22, 35), b[24] = 1;
    // Entry 2 starts ten bytes after the single PVC at 20 and has the same five-byte shape. Bytes
    // 25 to 29 stay zero and give no rows, yet this entry keeps the number 2 in its labels.
    b[30] = 1, b[31] = 1, PutLittleW(b, 32, 32), b[34] = 0;
    // MAC and VLAN.
    b[40] = 3;
    // The address is stored last byte first: 41 to 46 take 6, 5, 4, 3, 2, 1, shown as
    // 01:02:03:04:05:06.
    for (BYTE i = 0; i < 6; ++i)
        b[41 + i] = BYTE(6 - i);
    // Priority 252 shows as a number, while the 251 at byte 464 further down leaves the bridge
    // VLAN's priority row out.
    b[47] = 1, PutLittleW(b, 48, 7), b[50] = 252;
    // Ethernet port: autonegotiation off, 10 MBit in the five-speed table.
    b[378] = 1, b[379] = 2, b[380] = 1, b[381] = 0;
    // LAN: IP mode and address.
    b[382] = 0x09, b[383] = 2;
    // Address and mask are stored last octet first as well: 1, 0, 168, 192 reads as 192.168.0.1.
    b[384] = 1, b[385] = 0, b[386] = 168, b[387] = 192;
    b[388] = 0, b[389] = 255, b[390] = 255, b[391] = 255;
    // NAT off; bridge VLAN 9 without priority.
    b[460] = 2;
    b[461] = 1, PutLittleW(b, 462, 9), b[464] = 251;
    CXdslConfig* page = Open(171, b);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(&page->m_gridWan), (Rows{{u"Parameter", u"Value"},
                                                 {u"PPP User name:", u"us"},
                                                 {u"PPP Password:", u"*****"},
                                                 {u"Set WAN IP:", u"Yes"},
                                                 {u"VPI:", u"8"},
                                                 {u"VCI:", u"35"},
                                                 {u"Encapsulation:", u"VC MUX"},
                                                 {u"2. VPI:", u"1"},
                                                 {u"2. VCI:", u"32"},
                                                 {u"2. Encapsulation:", u"LLC"},
                                                 {u"MAC address:", u"01:02:03:04:05:06"},
                                                 {u"VLAN ID:", u"7"},
                                                 {u"VLAN priority:", u"252"},
                                                 {u"Router:", u"NAT off"},
                                                 {u"Bridge VLAN ID:", u"9"}}));
    // The Bridge mode puts the Ethernet port on the LAN side.
    EXPECT_TRUE(page->m_gridLan.IsWindowVisible());
    EXPECT_TRUE(page->m_stcLanLabel.IsWindowVisible());
    EXPECT_EQ(GridTexts(&page->m_gridLan), (Rows{{u"Parameter", u"Value"},
                                                 {u"Autonegotiation:", u"Off"},
                                                 {u"Ethernet speed:", u"10 MBit"},
                                                 {u"Duplex mode:", u"Half duplex"},
                                                 {u"Flow control:", u"On"},
                                                 {u"IP mode:", u"DHCP server"},
                                                 {u"Local IP:", u"192.168.0.1"},
                                                 {u"Net mask:", u"255.255.255.0"}}));
    // The CSV: one sequence, the port between the WAN and the LAN lines.
    EXPECT_EQ(CsvLines(CsvSection(ExportCsv(), u"Config")), (Lines{
                                                                u"Config;",
                                                                u";Mode:;Bridge;",
                                                                u";Profil name:;Profile-fifteen;",
                                                                u";PPP User name:;us;",
                                                                u";PPP Password:;*****;",
                                                                u";Set WAN IP:;Yes;",
                                                                u";VPI:;8;",
                                                                u";VCI:;35;",
                                                                u";Encapsulation:;VC MUX;",
                                                                u";2. VPI:;1;",
                                                                u";2. VCI:;32;",
                                                                u";2. Encapsulation:;LLC;",
                                                                u";MAC address:;01:02:03:04:05:06;",
                                                                u";VLAN ID:;7;",
                                                                u";VLAN priority:;252;",
                                                                u";Autonegotiation:;Off;",
                                                                u";Ethernet speed:;10 MBit;",
                                                                u";Duplex mode:;Half duplex;",
                                                                u";Flow control:;On;",
                                                                u";IP mode:;DHCP server;",
                                                                u";Local IP:;192.168.0.1;",
                                                                u";Net mask:;255.255.255.0;",
                                                                u";Router:;NAT off;",
                                                                u";Bridge VLAN ID:;9;",
                                                            }));
}

TEST_F(XdslConfigPage, SpeedsByTypeAndOnlyType171ReadsTheBridgeVlan) {
    for (WORD type : {WORD(162), WORD(171)}) {
        SCOPED_TRACE(type);
        Bytes b = Config(type, 44, 0, type == 171 ? 0x180 : 0x80);
        // For type 171 this repeats the high byte of 0x180; for type 162 it is a stray bit that
        // must not bring up bridge VLAN rows.
        b[19] = 0x01; // bit 8 of a 16-bit word: only 171 reads it
        b[378] = 1, b[379] = 2;
        // A type 162 body has 461 bytes, so index 461 is already past its end.
        if (type == 171) b[461] = 1;
        CXdslConfig* page = Open(type, b);
        ASSERT_NE(page, nullptr);
        const Rows wan = GridTexts(&page->m_gridWan);
        ASSERT_GE(wan.size(), 3u);
        // Row 0 is the caption and row 1 the autonegotiation. Speed code 2 is 10 MBit for type 171
        // but has no name for type 162.
        EXPECT_EQ(wan[2][1], type == 171 ? u"10 MBit" : u"!!! Unknown value !!!");
        // Byte 464 is 0 here, which counts as a real priority, unlike 251, so for type 171 the
        // priority row comes last.
        EXPECT_EQ(wan.back()[0], type == 171 ? u"Bridge VLAN priority:" : u"Flow control:");
        EXPECT_FALSE(page->m_gridLan.IsWindowVisible()) << "VTU-R keeps the port on the WAN side";
    }
}

TEST_F(XdslConfigPage, ShortAndFlaggedRecordsAndType145WithoutCsv) {
    Bytes b = Config(162, 25, 3, 0x01 | 0x40);
    b.resize(100); // the PPP block is cut, the NAT byte gone
    CXdslConfig* page = Open(162, b);
    ASSERT_NE(page, nullptr);
    // The PPP block starts at 51 and its WAN IP byte lies at 121, so a body cut at 100 loses the
    // block as a whole and not just its last rows. The header fields in bytes 0 to 17 survive.
    EXPECT_EQ(GridTexts(&page->m_gridWan).size(), 1u);
    EXPECT_EQ(GridTexts(&page->m_gridWanHeader).size(), 3u);

    // The bit 0x8000 in the type flags the record: its page still opens, but even the header grid
    // stays empty.
    page = Open(WORD(0x8000 | 145), Config(145, 25, 3, 0x40));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(&page->m_gridWanHeader).size(), 0u);

    // The assertion proves that the record opened, so the empty section below comes from type 145
    // itself.
    ASSERT_NE(Open(145, Config(145, 25, 3, 0x40)), nullptr);
    EXPECT_TRUE(CsvSection(ExportCsv(), u"Config").empty());
}

} // namespace
} // namespace xdslconfig_test

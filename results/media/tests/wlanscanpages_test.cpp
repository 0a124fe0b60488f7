// The WLAN scan pages of the six record types: networks, access points and
// details as shown, the lists' CSV of the three newer types, and the linking
// of a row to the rows of the other grids.
#include "media_host.h"

#include <cstring>

#include "mediaresource.h"
#include "testkit/testkit_layout.h"
#include "wlan/wlanscanpage.h"

namespace mediatest {
namespace wlanscanpages_test {

// Field offsets of one access-point entry, written out from the record
// layouts (npos: none).
constexpr size_t kNo = size_t(-1);
// Two fields have no offset of their own: Body puts the frequency right after the channel byte and
// the quality right after the level. The two suite blocks are five bytes each, back to back from
// suites.
struct EntryAt {
    size_t size, mac, oui, protocol, mode, channel, suites, rate, prefix, level, noise, snr, ssid, head;
};
// The MAC sits at 5 here; in the 110 and 112 layouts that place holds the SSID, as those entries
// carry their network with them.
constexpr EntryAt kAp46{46, 5, kNo, 11, 27, 28, 31, 41, 43, 44, kNo, kNo, kNo, kNo};
constexpr EntryAt kAp75{75, 5, 12, 33, 49, 50, 56, 66, 68, 69, 71, 73, kNo, kNo};
constexpr EntryAt kE110{110, 40, 47, 68, 84, 85, 91, 101, 103, 104, 106, 108, 5, 38};
// The rate takes four bytes and stands after the prefix, where the 110 layout has two bytes before
// it. The level and what follows therefore lie two bytes further on.
constexpr EntryAt kE112{112, 40, 47, 68, 84, 85, 91, 102, 101, 106, 108, 110, 5, 38};

// Offsets count from the start of the scan part, which begins two bytes into the body, after cause
// and origin. A networks offset of kNo marks the types whose networks come from the entries.
struct TypeAt {
    WORD type;
    size_t scan, removal, counts, networks, networkSize, entries;
    const EntryAt* entry;
    bool hasError;
};
// Each scan size is the entries' offset plus the full table: 570 has 8414 + 200 * 75 = 23414, 583
// has 13 + 200 * 110 = 22013, 615 has 13 + 200 * 112 = 22413. Changing an entry size means
// changing the scan size too.
const TypeAt kTypes[] = {
    {450, 4358, 2, 4, 7, 41, 2058, &kAp46, false},   {478, 4408, 1, 4, 7, 42, 2108, &kAp46, true},
    {563, 17614, 1, 10, 13, 42, 8414, &kAp46, true}, {570, 23414, 1, 10, 13, 42, 8414, &kAp75, true},
    {583, 22013, 1, 10, kNo, 0, 13, &kE110, true},   {615, 22413, 1, 10, kNo, 0, 13, &kE112, true},
};

struct Net {
    WORD id;
    std::string ssid;
    signed char level;
    BYTE quality;
};
// head marks the entry that stands for its network in the types without a network table. The value
// 0x8004 in noise or snr means that the page shows no such row.
struct Ap {
    WORD net;
    BYTE macLast, valid;
    std::string protocol;
    BYTE mode, channel;
    WORD frequency, rate;
    std::array<BYTE, 5> suite1, suite2;
    signed char level;
    BYTE quality;
    WORD noise, snr;
    bool head;
};

// Office has -55 and 80 here but -50 and 90 in its head entry, so the expected rows tell which of
// the two places a type reads. Level -100 is expected as dashes.
const std::vector<Net> kNets{{0, "Office", -55, 80}, {1, "", -100, 0}};
// The hidden network's access point has no level; the third is a second
// access point of the first network.
const std::vector<Ap> kAps{
    {0,
     0x0a,
     1,
     "IEEE 802.11n",
     3,
     6,
     2437,
     54,
     {3, 1, 4, 4, 2},
     {4, 0, 0, 0, 0},
     -50,
     90,
     WORD(-90),
     40,
     true},
    {1, 0x0b, 0, "802.11g", 2, 11, 2462, 11, {4, 0, 0, 0, 0}, {1, 0, 1, 1, 1}, -100, 0, 0x8004, 0x8004, true},
    {0,
     0x0c,
     1,
     "IEEE 802.11ac",
     3,
     36,
     5180,
     300,
     {2, 1, 2, 2, 1},
     {1, 0, 0, 0, 0},
     -60,
     70,
     WORD(-95),
     0x8004,
     false},
};

// The defaults make Scan{} a complete scan of two networks and three access points. A count can be
// set apart from its list to claim more or fewer rows than are filled in.
struct Scan {
    std::vector<Net> nets = kNets;
    std::vector<Ap> aps = kAps;
    int networkCount = -1, entryCount = -1; // -1: the lists' sizes
    bool removed = false;
};

// Builds the body in the layout the type's row describes. The buffer starts as zeros, so unset
// fields and the ends of short texts need no writing. The lists must fit the type's tables, as
// nothing here checks their length.
Bytes Body(const TypeAt& t, const Scan& s, BYTE cause = 0, BYTE origin = 0, BYTE error = 0) {
    Bytes b(2 + t.scan + (t.hasError ? 1 : 0), 0);
    b[0] = cause;
    b[1] = origin;
    // Points into b, so b must not be resized while scan is in use.
    BYTE* scan = &b[2];
    // The opposite byte is written as well: removed is {1, 0}, present is {0, 1}.
    scan[t.removal] = s.removed ? 1 : 0;
    scan[t.removal + 1] = s.removed ? 0 : 1;
    scan[t.counts] = BYTE(s.networkCount < 0 ? s.nets.size() : size_t(s.networkCount));
    scan[t.counts + 1] = BYTE(s.entryCount < 0 ? s.aps.size() : size_t(s.entryCount));
    // Types without a network table skip this; their network data goes into the entries below.
    if (t.networks != kNo)
        for (size_t i = 0; i < s.nets.size(); ++i) {
            BYTE* n = scan + t.networks + i * t.networkSize;
            // The 41-byte entry has 32 bytes of SSID from offset 3, the 42-byte one 33, so the
            // level is at 35 or 36.
            const size_t rest = t.networkSize == 41 ? 35 : 36;
            n[0] = BYTE(s.nets[i].id);
            std::memcpy(n + 3, s.nets[i].ssid.data(), s.nets[i].ssid.size());
            n[rest] = BYTE(s.nets[i].level);
            n[rest + 1] = s.nets[i].quality;
            n[rest + 2] = 3; // 1:02:03
            n[rest + 3] = 2;
            n[rest + 4] = 1;
        }
    const EntryAt& e = *t.entry;
    for (size_t i = 0; i < s.aps.size(); ++i) {
        const Ap& a = s.aps[i];
        Bytes entry(e.size, 0);
        PutLittleW(entry, 0, a.net);
        entry[4] = a.valid;
        const BYTE mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, a.macLast};
        std::memcpy(&entry[e.mac], mac, 6);
        if (e.oui != kNo) std::memcpy(&entry[e.oui], "Vendor", 6);
        std::memcpy(&entry[e.protocol], a.protocol.data(), a.protocol.size());
        entry[e.mode] = a.mode;
        entry[e.channel] = a.channel;
        PutLittleW(entry, e.channel + 1, a.frequency);
        std::memcpy(&entry[e.suites], a.suite1.data(), 5);
        std::memcpy(&entry[e.suites + 5], a.suite2.data(), 5);
        // The 112 layout holds the rate times 1000: 54 is written as 54000 and is still expected
        // as "54 MBit/s".
        if (e.size == 112) {
            PutLittleD(entry, e.rate, DWORD(a.rate) * 1000);
        } else {
            PutLittleW(entry, e.rate, a.rate);
        }
        entry[e.prefix] = 2;
        entry[e.level] = BYTE(a.level);
        entry[e.level + 1] = a.quality;
        if (e.noise != kNo) {
            PutLittleW(entry, e.noise, a.noise);
            PutLittleW(entry, e.snr, a.snr);
        }
        // The name is looked up in the network list by id. An id that is not in the list leaves
        // the SSID empty, which would read as a hidden network.
        if (e.ssid != kNo) {
            std::string ssid;
            for (const Net& n : s.nets)
                if (n.id == a.net) ssid = n.ssid;
            std::memcpy(&entry[e.ssid], ssid.data(), ssid.size());
            entry[e.head] = a.head ? 1 : 0;
        }
        std::memcpy(scan + t.entries + i * e.size, entry.data(), e.size);
    }
    if (t.hasError) b.back() = error;
    return b;
}

// A type that is not in the table yields the 450 row, so a mistyped number would quietly test the
// oldest layout.
const TypeAt& Type(WORD type) {
    for (const TypeAt& t : kTypes)
        if (t.type == type) return t;
    return kTypes[0];
}

// The grid drops the leading "IEEE " of the protocol: "IEEE 802.11n" is listed as "802.11n", while
// the detail blocks and the CSV keep it whole.
Rows ApRows(WORD type) {
    const std::u16string unit = type == 615 ? u"MBit/s" : u"Mbit/s";
    const std::vector<std::u16string> a{
        u"1",          u"00:11:22:33:44:0a", u"802.11n", u"Master", u"6 (2.437 GHz)",
        u"54 " + unit, u"-50 dBm",           u"90%"};
    const std::vector<std::u16string> b{
        u"2",          u"00:11:22:33:44:0b", u"802.11g", u"Managed", u"11 (2.462 GHz)",
        u"11 " + unit, u"--- dBm",           u"--- %"};
    const std::vector<std::u16string> c{
        u"1",           u"00:11:22:33:44:0c", u"802.11ac", u"Master", u"36 (5.180 GHz)",
        u"300 " + unit, u"-60 dBm",           u"70%"};
    const std::vector<std::u16string> head{u"ID",       u"MAC:",          u"Protocol:", u"Mode:",
                                           u"Channel:", u"Max. bitrate:", u"Level:",    u"Quality:"};
    // From 583 on the access points are grouped by network, so c moves up behind a, both being of
    // network 1.
    if (type >= 583) return {head, a, c, b};
    return {head, a, b, c};
}

// The blocks have 14, 8 and 13 rows, as an entry gets no row for what it lacks: b has neither
// noise, SNR nor encoding, c has no SNR. The link test counts on these lengths.
Rows DetailBlock(char16_t mac, WORD type) {
    const std::u16string unit = type == 615 ? u"MBit/s" : u"Mbit/s";
    switch (mac) {
    case u'a':
        return {{u"ID", u"1"},
                {u"MAC:", u"00:11:22:33:44:0a"},
                {u"OUI:", u"Vendor"},
                {u"Signal level:", u"-50 dBm"},
                {u"Signal quality:", u"90%"},
                {u"Noise:", u"-90 dBm"},
                {u"SNR:", u"40 dB"},
                {u"Channel:", u"6 (2.437 GHz)"},
                {u"Max. bitrate:", u"54 " + unit},
                {u"Protocol:", u"IEEE 802.11n"},
                {u"Encoding:", u"WPA2"},
                {u"Authentication suite:", u"PSK"},
                {u"Group cipher:", u"CCMP"},
                {u"Pairwise cipher:", u"CCMP"}};
    case u'b':
        return {{u"ID", u"2"},
                {u"MAC:", u"00:11:22:33:44:0b"},
                {u"OUI:", u"Vendor"},
                {u"Signal level:", u"--- dBm"},
                {u"Signal quality:", u"--- %"},
                {u"Channel:", u"11 (2.462 GHz)"},
                {u"Max. bitrate:", u"11 " + unit},
                {u"Protocol:", u"802.11g"}};
    default:
        return {{u"ID", u"1"},
                {u"MAC:", u"00:11:22:33:44:0c"},
                {u"OUI:", u"Vendor"},
                {u"Signal level:", u"-60 dBm"},
                {u"Signal quality:", u"70%"},
                {u"Noise:", u"-95 dBm"},
                {u"Channel:", u"36 (5.180 GHz)"},
                {u"Max. bitrate:", u"300 " + unit},
                {u"Protocol:", u"IEEE 802.11ac"},
                {u"Encoding:", u"WPA"},
                {u"Authentication suite:", u"802.1X"},
                {u"Group cipher:", u"TKIP"},
                {u"Pairwise cipher:", u"TKIP"}};
    }
}

// Up to 563 the details are one row per encoding, and b has none, so row 2 belongs to the third
// access point. Later types list parameter and value in blocks that follow the order of the
// access-point grid.
Rows Details(WORD type) {
    if (type <= 563)
        return {
            {u"ID", u"MAC:", u"Encoding:", u"Group cipher:", u"Pairwise cipher:", u"Authentication suite:"},
            {u"1", u"00:11:22:33:44:0a", u"WPA2", u"CCMP", u"CCMP", u"PSK"},
            {u"1", u"00:11:22:33:44:0c", u"WPA", u"TKIP", u"TKIP", u"802.1X"}};
    Rows rows{{u"Parameter", u"Value"}};
    const std::u16string order = type == 570 ? u"abc" : u"acb";
    for (const char16_t m : order)
        for (auto& r : DetailBlock(m, type))
            rows.push_back(r);
    return rows;
}

// From 583 on the network's level and quality are those of its head entry, -50 dBm and 90%, and
// there is no time column. Earlier types show the network table's own -55 dBm and 80%.
Rows Networks(WORD type) {
    if (type >= 583)
        return {{u"ID", u"SSID:", u"Signal level:", u"Signal quality:"},
                {u"1", u"Office", u"-50 dBm", u"90%"},
                {u"2", u"[Hidden]", u"--- dBm", u"--- %"}};
    return {{u"ID", u"SSID:", u"Signal level:", u"Signal quality:", u"Time:"},
            {u"1", u"Office", u"-55 dBm", u"80%", u"1:02:03"},
            {u"2", u"[Hidden]", u"--- dBm", u"--- %", u"1:02:03"}};
}

class WlanScanPages : public MediaPages {
protected:
    // Gives null if the page is missing or of another class. The tests fetch the page again after
    // each Open and do not keep the earlier pointer.
    CWlanScanPage* ShowScan(WORD type) { return dynamic_cast<CWlanScanPage*>(Show(u"Line Result", type)); }
};

TEST_P(WlanScanPages, EveryTypeShowsItsNetworksAccessPointsAndDetails) {
    for (const TypeAt& t : kTypes) {
        SCOPED_TRACE(t.type);
        ASSERT_NE(Open({{t.type, Body(t, Scan{})}}), nullptr);
        CWlanScanPage* p = ShowScan(t.type);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(GridTexts(&p->m_gridNetworks), Networks(t.type));
        EXPECT_EQ(GridTexts(&p->m_gridAccessPoints), ApRows(t.type));
        EXPECT_EQ(GridTexts(&p->m_gridDetails), Details(t.type));
        // Only the hidden SSID is grey.
        EXPECT_EQ(CellColour(&p->m_gridNetworks, 2, 1, false), RGB(102, 102, 102));
        // The ID in the same row and the visible SSID in the row above must keep another colour,
        // so a page that greys a whole row or column fails.
        EXPECT_NE(CellColour(&p->m_gridNetworks, 2, 0, false), RGB(102, 102, 102));
        EXPECT_NE(CellColour(&p->m_gridNetworks, 1, 1, false), RGB(102, 102, 102));
    }
}

TEST_P(WlanScanPages, EndCauseErrorRemovedDeviceAndCounts) {
    for (const TypeAt& t : kTypes) {
        SCOPED_TRACE(t.type);
        Scan removed;
        removed.removed = true;
        ASSERT_NE(Open({{t.type, Body(t, removed, 2, 3, 2)}}), nullptr);
        CWlanScanPage* p = ShowScan(t.type);
        ASSERT_NE(p, nullptr);
        // Row 0 is the header; the removal text, the cause and the origin follow in the network
        // grid itself, and the error row comes last where the type has an error byte.
        Rows rows = GridTexts(&p->m_gridNetworks);
        ASSERT_GE(rows.size(), 4u);
        EXPECT_EQ(rows[1][1], u"Device removed.");
        EXPECT_EQ(rows[2][0], u"Cause:");
        EXPECT_EQ(rows[3][1], u"PPP");
        EXPECT_EQ(rows.size(), t.hasError ? 5u : 4u);
        if (t.hasError) {
            EXPECT_EQ(rows[4][0], u"WLAN error:");
            EXPECT_EQ(rows[4][1], u"Timeout");
        }
        // The body still holds three access points, yet just the header is left: a removed device
        // hides its entries.
        EXPECT_EQ(p->m_gridAccessPoints.GetRowCount(), 1);
        // A click on the removed scan links nothing.
        p->LinkFrom(IDC_WLAN_SCAN_NETWORKS, 1);
        EXPECT_EQ(p->m_gridAccessPoints.GetSelectedCount(), 0);

        // Counts beyond the table: 50 entries for the two oldest types, 200
        // for the others; a body cut short holds fewer.
        Scan many{{}, {}, 201, 201};
        ASSERT_NE(Open({{t.type, Body(t, many)}}), nullptr);
        p = ShowScan(t.type);
        ASSERT_NE(p, nullptr);
        const int table = t.type <= 478 ? 50 : 200;
        EXPECT_EQ(p->m_gridAccessPoints.GetRowCount(), table + 1);
        Bytes cut = Body(t, many);
        // Keeps three whole entries and five bytes of the fourth, with the count still at 201. For
        // 450 that is 2 + 2058 + 138 + 5 = 2203 bytes; the header and three rows remain, as a
        // partial entry is not listed.
        cut.resize(2 + t.entries + 3 * t.entry->size + 5);
        ASSERT_NE(Open({{t.type, cut}}), nullptr);
        p = ShowScan(t.type);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_gridAccessPoints.GetRowCount(), 4);
    }
}

// Every text of the page shows whole: the grids' headers ("Signal level:",
// "Time:") and the end cause's rows ("Cause:") in columns wide enough.
TEST_P(WlanScanPages, GridTextsShowWhole) {
    for (const TypeAt& t : kTypes) {
        SCOPED_TRACE(t.type);
        // Cause 2 and error 2 bring the end cause's rows onto the page, so that their texts are
        // measured as well.
        ASSERT_NE(Open({{t.type, Body(t, Scan{}, 2, 3, 2)}}), nullptr);
        CWlanScanPage* p = ShowScan(t.type);
        ASSERT_NE(p, nullptr);
        // Reports each problem as its own failure and goes on, so one run names them all.
        for (const std::string& problem : qx::testkit::WindowLayoutProblems(p->GetSafeHwnd()))
            ADD_FAILURE() << problem;
    }
}

TEST_P(WlanScanPages, TheNewerTypesExportNetworksAndEveryEntry) {
    // Keeps the standard lists and adds to them, so the expected text starts with the three known
    // access points.
    Scan s;
    // An entry of a network without a head: exported, not shown.
    s.aps.push_back(
        Ap{5, 0x0d, 1, "", 0, 1, 2412, 1, {4, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, -70, 50, 0, 0, false});
    s.nets.push_back(Net{5, "Lost", -70, 50});
    for (const WORD type : {WORD(570), WORD(583), WORD(615)}) {
        SCOPED_TRACE(type);
        ASSERT_NE(Open({{type, Body(Type(type), s, 2, 3, 3)}}), nullptr);
        if (type != 570) {
            CWlanScanPage* p = ShowScan(type);
            ASSERT_NE(p, nullptr);
            // Header plus the four counted entries: the one without a head still takes up a row,
            // and its eight cells stay empty.
            EXPECT_EQ(GridTexts(&p->m_gridAccessPoints).size(), 5u);
            EXPECT_EQ(GridTexts(&p->m_gridAccessPoints)[4], std::vector<std::u16string>(8));
        }
        const std::u16string unit = type == 615 ? u"MBit/s" : u"Mbit/s";
        // Type 570 lists Lost as number 6 from its network table. The other two types build the
        // list from heads, and Lost has none.
        std::u16string networks =
            type == 570 ? u";ID;SSID:;Signal level:;Signal quality:;Time:;\n;1;Office;-55 dBm;80%;1:02:03;\n"
                          u";2;[Hidden];--- dBm;--- %;1:02:03;\n;6;Lost;-70 dBm;50%;1:02:03;\n"
                        : u";ID;SSID:;Signal level:;Signal quality:;\n;1;Office;-50 dBm;90%;\n"
                          u";2;[Hidden];--- dBm;--- %;\n";
        // The export keeps the stored order a, b, c for the grouped types too, and the full
        // protocol text. An empty field closes up: the last entry has no protocol, so "Auto"
        // follows its MAC directly.
        EXPECT_EQ(
            Csv(u"WLAN"),
            u"WLAN;\n" + networks +
                u";ID;MAC:;Protocol:;Mode:;Channel:;Max. bitrate:;Signal level:;Signal quality:;"
                u"Encoding: 1;Group cipher 1;Pairwise cipher 1;Authentication suite 1;"
                u"Encoding: 2;Group cipher 2;Pairwise cipher 2;Authentication suite 2;\n"
                u";1;00:11:22:33:44:0a;IEEE 802.11n;Master;6 (2.437 GHz);54 " +
                unit +
                u";-50 dBm;90%;WPA2;CCMP;CCMP;PSK;\n"
                u";2;00:11:22:33:44:0b;802.11g;Managed;11 (2.462 GHz);11 " +
                unit + u";--- dBm;--- %;WEP;\n;1;00:11:22:33:44:0c;IEEE 802.11ac;Master;36 (5.180 GHz);300 " +
                unit + u";-60 dBm;70%;WPA;TKIP;TKIP;802.1X;WEP;\n;6;00:11:22:33:44:0d;Auto;1 (2.412 GHz);1 " +
                unit +
                u";-70 dBm;50%;Open;\n;Cause:;Error;\n;Origin:;PPP;\n;WLAN error:;Ext. worker start;\n");
    }
}

TEST_P(WlanScanPages, HeadsMissingOrSurplusAndAFullOldSsid) {
    // Three networks with one head entry each; networkCount alone decides below whether there are
    // too many heads or too few. It is set before each Open because s is shared by both types.
    Scan s;
    s.nets = {{0, "A", -40, 10}, {1, "B", -41, 11}, {2, "C", -42, 12}};
    s.aps = {
        kAps[0], kAps[1],
        Ap{2, 0x0e, 1, "x", 0, 1, 2412, 1, {4, 0, 0, 0, 0}, {4, 0, 0, 0, 0}, -42, 12, 0x8004, 0x8004, true}};
    for (const WORD type : {WORD(583), WORD(615)}) {
        SCOPED_TRACE(type);
        // Three heads for two networks: the third has no row, its access
        // point is listed all the same.
        s.networkCount = 2;
        ASSERT_NE(Open({{type, Body(Type(type), s)}}), nullptr);
        CWlanScanPage* p = ShowScan(type);
        ASSERT_NE(p, nullptr);
        Rows networks = GridTexts(&p->m_gridNetworks);
        ASSERT_EQ(networks.size(), 3u);
        EXPECT_EQ(networks[2][1], u"B");
        Rows aps = GridTexts(&p->m_gridAccessPoints);
        ASSERT_EQ(aps.size(), 4u);
        EXPECT_EQ(aps[3][1], u"00:11:22:33:44:0e");
        // Fewer heads than networks: the last network row stays empty.
        s.networkCount = 4;
        ASSERT_NE(Open({{type, Body(Type(type), s)}}), nullptr);
        p = ShowScan(type);
        ASSERT_NE(p, nullptr);
        networks = GridTexts(&p->m_gridNetworks);
        // Four counted networks and the header make five rows, the three heads filling the first
        // three.
        ASSERT_EQ(networks.size(), 5u);
        EXPECT_EQ(networks[3][1], u"C");
        EXPECT_EQ(networks[4], std::vector<std::u16string>(4));
    }
    // A 32-character SSID fills the oldest layout's field.
    Scan old;
    // No terminating zero fits behind 32 characters; the level byte follows directly, so the
    // length must come from the field's size.
    old.nets = {{0, std::string(32, 'S'), -40, 10}};
    ASSERT_NE(Open({{450, Body(Type(450), old)}}), nullptr);
    CWlanScanPage* p = ShowScan(450);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GridTexts(&p->m_gridNetworks)[1][1], std::u16string(32, u'S'));
}

// The rows selected in each grid after a link from (grid, row): first and
// last row of the selection, {0, 0} for none.
struct Link {
    // The grid is given by its control id and the row as the grid counts it, with 0 for the
    // header. Values outside the grid are used as well.
    int grid, row;
    std::array<std::pair<int, int>, 3> selected; // networks, access points, details
};

// Looks at column 0 and skips the header. The pair gives just the outermost rows: {1, 3} for the
// first network of type 563 spans row 2, which belongs to the second network.
std::pair<int, int> Selected(CSpreadSheet& g) {
    int first = 0, last = 0;
    for (int r = 1; r < g.GetRowCount(); ++r)
        if (g.IsCellSelected(r, 0)) {
            if (!first) first = r;
            last = r;
        }
    return {first, last};
}

TEST_P(WlanScanPages, ARowSelectsItsNetworkAccessPointsAndDetails) {
    // The second network's access point comes between the first network's
    // two in the older lists.
    Scan s;
    s.nets.push_back(Net{2, "Empty", -40, 20}); // no access points
    // The ids must be consecutive in this order, as the loop below turns an id into an index by
    // subtracting the first.
    constexpr int N = IDC_WLAN_SCAN_NETWORKS, A = IDC_WLAN_SCAN_ACCESS_POINTS, D = IDC_WLAN_SCAN_DETAILS;
    // The entry layouts, grouped: a, c, b; blocks a 1-14, c 15-27, b 28-35.
    const std::vector<Link> headLinks{{N, 1, {{{1, 1}, {1, 2}, {1, 27}}}},
                                      {N, 2, {{{2, 2}, {3, 3}, {28, 35}}}},
                                      {A, 2, {{{1, 1}, {2, 2}, {15, 27}}}},
                                      {D, 30, {{{2, 2}, {3, 3}, {30, 30}}}},
                                      {A, 0, {{{0, 0}, {0, 0}, {0, 0}}}}};
    // In type 563 access point 2 has no detail row, hence {0, 0} in the third place. A click in a
    // detail block keeps just its own row there: row 20 of type 570 lies in block b, so network 2
    // and access point 2 are selected, but not rows 15 to 22.
    const std::vector<std::pair<WORD, std::vector<Link>>> cases{
        {563,
         {{N, 1, {{{1, 1}, {1, 3}, {1, 2}}}},
          {N, 3, {{{3, 3}, {0, 0}, {0, 0}}}},
          {N, 0, {{{0, 0}, {0, 0}, {0, 0}}}},
          {N, 9, {{{0, 0}, {0, 0}, {0, 0}}}},
          {A, 2, {{{2, 2}, {2, 2}, {0, 0}}}},
          {A, 3, {{{1, 1}, {3, 3}, {2, 2}}}},
          {D, 2, {{{1, 1}, {3, 3}, {2, 2}}}},
          {A, -1, {{{0, 0}, {0, 0}, {0, 0}}}}}},
        // Blocks of 14, 8 and 13 rows: a at 1-14, b at 15-22, c at 23-35.
        {570,
         {{N, 1, {{{1, 1}, {1, 3}, {1, 14}}}},
          {N, 2, {{{2, 2}, {2, 2}, {15, 22}}}},
          {N, 3, {{{3, 3}, {0, 0}, {0, 0}}}},
          {A, 3, {{{1, 1}, {3, 3}, {23, 35}}}},
          {D, 20, {{{2, 2}, {2, 2}, {20, 20}}}},
          {D, 0, {{{0, 0}, {0, 0}, {0, 0}}}}}},
        {615, headLinks},
        {583, headLinks},
    };
    for (const auto& [type, links] : cases) {
        ASSERT_NE(Open({{type, Body(Type(type), s)}}), nullptr);
        CWlanScanPage* p = ShowScan(type);
        ASSERT_NE(p, nullptr);
        CSpreadSheet* grids[] = {&p->m_gridNetworks, &p->m_gridAccessPoints, &p->m_gridDetails};
        for (const Link& l : links) {
            SCOPED_TRACE(testing::Message() << type << " grid " << l.grid << " row " << l.row);
            // The same page serves all links of a type, so the selection left by the link before
            // is taken away first; otherwise it could be counted as this link's result.
            for (CSpreadSheet* g : grids)
                g->SetSelectedRange(g->GetSelectedCellRange(), FALSE, FALSE);
            // The clicked row itself is selected as a click selects it.
            CSpreadSheet& from = *grids[l.grid - IDC_WLAN_SCAN_NETWORKS];
            // Rows 0, -1 and 9 select nothing here but still go to LinkFrom, which must leave the
            // three grids unselected.
            if (l.row >= 1 && l.row < from.GetRowCount())
                from.SetSelectedRange(l.row, 0, l.row, from.GetColumnCount() - 1, FALSE);
            p->LinkFrom(l.grid, l.row);
            for (int g = 0; g < 3; ++g)
                EXPECT_EQ(Selected(*grids[g]), l.selected[g]) << "grid " << g;
        }
    }
}

// Each test runs once per value; without this line the parameterized tests would not run at all.
INSTANTIATE_TEST_SUITE_P(Versions, WlanScanPages, ::testing::Values(5, 6));

} // namespace wlanscanpages_test
} // namespace mediatest

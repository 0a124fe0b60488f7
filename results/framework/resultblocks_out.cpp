// Labels and value texts of the shared result blocks.
#include "resultblocks_out.h"

#include "mpstrings.h"
#include "win/resources.h"
#include "formatters.h"

#include <string>
#include <string_view>

namespace {
// Texts are looked up by id, so one text may stand under several ids: 5082, 5083 and 5084 all read
// "Idle". Entries with %d, such as "VLAN%d ID:", are printf formats and need their number put in
// before they are shown. Id 59490 is the fallback MpBlockText uses.
const qx::StringTableEntry kBlockStrings[] = {
    {59490, u"!!! Unknown value !!!"},
    // address blocks
    {813, u"Off"},
    {814, u"On"},
    {7264, u"Optional"},
    {5197, u"IPv4 address:"},
    {5198, u"IPv6 address:"},
    {59494, u"Name"},
    {61698, u"Outbound proxy / SBC:"},
    {60227, u"Registrar:"},
    {5203, u"DNS lookup destination:"},
    {5204, u"DNS lookup IPv4 address:"},
    {5205, u"DNS lookup IPv4 address error:"},
    {5206, u"DNS lookup IPv6 address:"},
    {5207, u"DNS lookup IPv6 address error:"},
    {7263, u"BGP - mode:"},
    {6718, u"BGP - AS number ZODOV:"},
    {6723, u"BGP - AS number neighbor router:"},
    {7279, u"BGP - IPv4 address neighbor router:"},
    {7280, u"BGP - IPv6 address neighbor router:"},
    {7281, u"BGP - IP name neighbor router:"},
    {6724, u"BGP - Multihop (TTL):"},
    {6725, u"BGP - Connect timeout:"},
    {7278, u"L3 - "},
    // interface blocks
    {5058, u"ADSL"},
    {5059, u"VDSL"},
    {5060, u"SHDSL"},
    {5658, u"LAN1"},
    {5659, u"LAN2"},
    {5660, u"SFP1"},
    {5661, u"SFP2"},
    {5662, u"LAN"},
    {5588, u"SFP"},
    {7859, u"LAN3"},
    {7860, u"LAN Test"},
    {7861, u"LAN4"},
    {7862, u"SFP3"},
    {7863, u"PON"},
    {5975, u"Loop"},
    {966, u"L1"},
    {967, u"L2"},
    {968, u"L3"},
    {5705, u"L4"},
    {7261, u"Standard"},
    {7262, u"BGP"},
    {5859, u"No VLAN"},
    {5860, u"VLAN 1"},
    {5861, u"VLAN 1 & 2"},
    {5862, u"VLAN 1, 2 & 3"},
    {6373, u"Automatic"},
    {6374, u"Ignore RA"},
    {6376, u"Automatic"},
    {6377, u"All"},
    {59956, u"Yes"},
    {60457, u"No"},
    {5947, u"Own port - "},
    {5948, u"Remote port - "},
    {8044, u"Interface:"},
    {8045, u"Layer:"},
    {8046, u"MAC address:"},
    {8047, u"IPv4 address:"},
    {6786, u"IPv6 address:"},
    {8048, u"Net mask:"},
    {7260, u"Gateway type:"},
    {8049, u"Gateway:"},
    {5891, u"VLAN mode:"},
    {7282, u"L2 - "},
    {5864, u"VLAN%d ID:"},
    {5865, u"VLAN%d priority:"},
    {5863, u"VLAN%d TPID:"},
    {815, u"VLAN ID:"},
    {816, u"VLAN priority:"},
    {6372, u"DHCPv6 Mode:"},
    {6375, u"DHCPv6 Options:"},
    {6378, u"DHCPv6 Pen:"},
    {6915, u"DHCPv6 Use prefix:"},
    // status blocks
    {5361, u"Cause:"},
    {5365, u"Origin:"},
    {5362, u"Normal"},
    {5363, u"User"},
    {5364, u"Error"},
    {5020, u"Physical line"},
    {5021, u"Interface"},
    {5022, u"Bridge"},
    {5023, u"PPP"},
    {5024, u"IP"},
    {5025, u"PPTP"},
    {5026, u"Virtual line"},
    {5027, u"Service"},
    {5028, u"Test"},
    {59561, u"Test Error:"},
    {7259, u"Exit status:"},
    {993, u"Error number:"},
    {5029, u"Name:"},
    {5350, u"Service:"},
    {60235, u"Time:"},
    {5353, u"Error:"},
    {5030, u"Data"},
    {5031, u"VoIP"},
    {5032, u"IPTV"},
    {5033, u"VoD"},
    {5034, u"Bridge"},
    {5035, u"Router"},
    {5036, u"Physical"},
    {5037, u"VNC server"},
    {5038, u"WEB server"},
    {5082, u"Idle"},
    {5083, u"Idle"},
    {5084, u"Idle"},
    {5085, u"Wait for line activation"},
    {5086, u"Activating"},
    {5087, u"Activating"},
    {5088, u"Active"},
    {5089, u"Deactivating"},
    {5090, u"Wait for test deactivation"},
    {5091, u"Deactivating"},
    {5092, u"Error"},
    {5354, u"Protocol not supported"},
    {5355, u"Config error"},
    {5356, u"STUN error"},
    {5357, u"Register timeout"},
    {5358, u"Driver start error"},
    {5359, u"Driver stop error"},
    {5360, u"Unknown error"},
    {5701, u"Start prohibited"},
    {5702, u"SIP register forbidden"},
    {5703, u"DNS lookup name or service unknown"},
    {5704, u"DNS lookup failed"},
    {6350, u"SIP service not available"},
    {7353, u"SIP register wrong realm"},
};
QX_STRING_TABLE(kBlockStrings);
} // namespace

// The table above belongs to this library like the framework's own strings.
CString MpBlockString(UINT id) {
    return MpLoadString(id);
}

CString MpBlockText(const UINT* ids, size_t count, size_t index) {
    // The index often comes straight from a record byte, so it is checked before the table is
    // read. With a table of three ids, index 2 gives the third text and index 3 the unknown-value
    // text.
    return index < count ? MpBlockString(ids[index]) : MpBlockString(IDS_MP_UNKNOWN_VALUE);
}

void MpBlockOut::Grow(int rows) {
    // Rows are added to the grid's present count, whatever the counter says. After a Cut the count
    // is *row + 1, so Put followed by Grow(1) leaves exactly one row for the next Put. CSV output
    // needs no room made and passes through here unchanged.
    if (grid && row) grid->SetRowCount(grid->GetRowCount() + rows);
}

void MpBlockOut::Cut() {
    // The counter names the next row to write. With *row at 4 the grid gets 5 rows, 0 to 4: one
    // free row for the next Put, and nothing left below it.
    if (grid && row) grid->SetRowCount(*row + 1);
}

void MpBlockOut::Put(const CString& label, const CString& value) {
    if (grid) {
        // Without a counter there is no row to write to, so the pair is dropped and ok stays true.
        if (!row) return;
        grid->SetItemText(*row, 0, label);
        grid->SetItemText(*row, 1, value);
        // The counter belongs to the caller, so the block written next goes on below this one. Put
        // adds no row itself; Cut or Grow must have made it.
        ++*row;
    } else if (ok) {
        const CString none;
        // After one failed line ok stays false and later lines are skipped, so the caller can test
        // it once at the end. Empty fields leave no separator, so an empty value gives ";label;"
        // alone.
        ok = WriteCsvLine(1, label, value, none, none, none, file, TRUE) != FALSE;
    }
}

CString MpIpv4Text(const BYTE* p) {
    CString text;
    text.Format(u"%d.%d.%d.%d", p[3], p[2], p[1], p[0]);
    return text;
}

CString MpIpv6Text(const BYTE* p) {
    WORD groups[8];
    for (int i = 0; i < 8; ++i)
        groups[i] = MpGetWord(p + 2 * i);
    return FormatIPv6Address(groups);
}

CString MpNameText(const BYTE* p, size_t field) {
    size_t length = 0;
    // The bound is tested before the byte, so a name that fills its field without a NUL ends at
    // the field's end and p[field] is not read.
    while (length < field && p[length])
        ++length;
    std::u16string text = qx::FromAnsi(std::string_view(reinterpret_cast<const char*>(p), length));
    return CString(text.data(), int(text.size()));
}

CString MpBlockNumber(const char16_t* format, DWORD value) {
    CString text;
    // The format must take exactly one 32-bit argument: "VLAN%d ID:" with 2 gives "VLAN2 ID:".
    text.Format(format, value);
    return text;
}

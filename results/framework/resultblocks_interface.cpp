// Port settings, VLAN settings, VLAN tag and DHCPv6 blocks.
#include "resultblocks.h"

#include "resultblocks_out.h"

namespace {

// Lies outside the indices of kPorts (0 to 10), so PortHead has to test for it before the table
// lookup.
constexpr BYTE kLoopPort = 253;
// A stored tag priority of this value gets no row; 0 is an ordinary priority and is shown.
constexpr BYTE kPriorityNotSet = 251;
// One mode byte and three tags of five bytes make up the 16 bytes of MP_VLAN_SETTINGS_BLOCK.
constexpr int kStoredTags = 3;

// Reads exactly six bytes and writes two lower-case hex digits for each, so 0, 26, 10 starts the
// text as "00:1a:0a".
CString InterfaceMacText(const BYTE* p) {
    CString text;
    text.Format(u"%02x:%02x:%02x:%02x:%02x:%02x", p[0], p[1], p[2], p[3], p[4], p[5]);
    return text;
}

// Writes the rows of a block with a prefix before every label.
struct PrefixedRows {
    // A reference, so all rows written through this struct move the same output on; the MpBlockOut
    // must outlive it.
    MpBlockOut& out;
    CString prefix;
    void Put(UINT label, const CString& value) { out.Put(prefix + MpBlockString(label), value); }
    // For labels that are already text, such as those with a tag number formatted in. The prefix
    // still goes in front.
    void Put(const CString& label, const CString& value) { out.Put(prefix + label, value); }
};

// Writes a mode row, then two or three rows for each tag, growing by one before each. Mode 2 with
// the second tag's priority at 251 gives 1 + 3 + 2 = 6 rows.
void VlanRows(const BYTE* b, PrefixedRows& rows) {
    static const UINT kModes[] = {5859, 5860, 5861, 5862};
    const BYTE mode = b[0];
    rows.out.Grow(1);
    rows.Put(5891, mode < std::size(kModes) ? MpBlockString(kModes[mode]) : CString());
    // The limit keeps reads inside the block: mode 7 still stops at tag 3, which starts at byte 11
    // and ends at byte 15.
    const int tags = mode < kStoredTags ? mode : kStoredTags;
    for (int i = 1; i <= tags; ++i) {
        // i starts at 1 because it is also the number shown in the labels; tag 2 therefore starts
        // at byte 1 + 5 = 6. Within a tag, the id is at 0, the priority at 2 and the hex word at
        // 3.
        const BYTE* tag = b + 1 + 5 * (i - 1);
        CString label;
        label.Format(MpBlockString(5864), i);
        rows.out.Grow(1);
        rows.Put(label, MpBlockNumber(u"%d", MpGetWord(tag)));
        if (tag[2] != kPriorityNotSet) {
            label.Format(MpBlockString(5865), i);
            rows.out.Grow(1);
            rows.Put(label, MpBlockNumber(u"%d", tag[2]));
        }
        label.Format(MpBlockString(5863), i);
        rows.out.Grow(1);
        rows.Put(label, MpBlockNumber(u"0x%04x", MpGetWord(tag + 3)));
    }
}

// Interface, layer and MAC address: the first rows of both port layouts.
void PortHead(const BYTE* b, PrefixedRows& rows) {
    static const UINT kAccess[] = {5058, 5059, 5060};
    static const UINT kPorts[] = {5658, 5659, 5660, 5661, 5662, 5588, 7859, 7860, 7861, 7862, 7863};
    static const UINT kLayers[] = {966, 967, 968, 5705};
    // b[0] from 0 to 2 names the interface by itself, and b[1] counts only above that. With b[0] =
    // 3 and b[1] = 253 the grid shows string 5975, while the CSV form hands 253 to the kPorts
    // lookup.
    CString iface;
    if (b[0] < std::size(kAccess))
        iface = MpBlockString(kAccess[b[0]]);
    else if (b[1] == kLoopPort && rows.out.IsGrid())
        iface = MpBlockString(5975);
    else
        iface = MpBlockText(kPorts, b[1]);
    // Covers just the three rows that are always written; the optional ones below grow for
    // themselves.
    rows.out.Grow(3);
    rows.Put(8044, iface);
    rows.Put(8045, MpBlockText(kLayers, b[2]));
    rows.Put(8046, InterfaceMacText(b + 3));
    if (b[9]) {
        // The VLAN rows keep the port's prefix and take no layer prefix.
        VlanRows(b + 10, rows);
    }
    // The embedded VLAN block takes bytes 10 to 25 even when b[9] is 0, so this flag is always at
    // 26, with its address at 27 to 30.
    if (b[26]) {
        rows.out.Grow(1);
        rows.Put(8047, MpIpv4Text(b + 27));
    }
}

// After the shared head (bytes 0 to 30) come a flag and IPv6 address at 31, a flag and IPv4
// address at 48, and the gateway at 53. A zero flag drops its row but leaves the later offsets as
// they are.
void PortSettings(const BYTE* b, BOOL ownPort, BOOL withGatewayType, MpBlockOut& out) {
    PrefixedRows rows{out, MpBlockString(ownPort ? 5947 : 5948)};
    PortHead(b, rows);
    if (b[31]) {
        out.Grow(1);
        rows.Put(6786, MpIpv6Text(b + 32));
    }
    if (b[48]) {
        out.Grow(1);
        rows.Put(8048, MpIpv4Text(b + 49));
    }
    // This byte is both flag and type. 0 writes nothing; 1 and 2 have their own type texts; 3 and
    // up show the unknown-value text, and the address row still follows.
    if (b[53]) {
        if (withGatewayType) {
            // Entry 0 only keeps the indices equal to the type values; it is not reached, as b[53]
            // is nonzero here.
            static const UINT kGatewayTypes[] = {0, 7261, 7262};
            out.Grow(1);
            rows.Put(7260, b[53] < std::size(kGatewayTypes) ? MpBlockString(kGatewayTypes[b[53]])
                                                            : MpBlockString(IDS_MP_UNKNOWN_VALUE));
        }
        out.Grow(1);
        rows.Put(8049, MpIpv4Text(b + 54));
    }
}

// Same head as PortSettings, but without the 17 bytes of IPv6 flag and address, so the later flags
// move from 48 to 31 and from 53 to 36, and the block shrinks from 58 to 41 bytes.
void PortSettingsV4(const BYTE* b, BOOL ownPort, MpBlockOut& out) {
    PrefixedRows rows{out, MpBlockString(ownPort ? 5947 : 5948)};
    PortHead(b, rows);
    if (b[31]) {
        out.Grow(1);
        rows.Put(8048, MpIpv4Text(b + 32));
    }
    if (b[36]) {
        out.Grow(1);
        rows.Put(8049, MpIpv4Text(b + 37));
    }
}

// Each bit of the first byte switches one row on, and the values keep their places whichever bits
// are set. A first byte of 0x05 writes the rows 6372 and 6378 and skips 6375.
void Dhcpv6(const BYTE* b, bool settings, MpBlockOut& out) {
    static const UINT kModes[] = {6373, 6374};
    static const UINT kOptions[] = {6376, 6377};
    const BYTE present = b[0];
    if (present & 0x01) {
        out.Grow(1);
        out.Put(6372, MpBlockText(kModes, b[1]));
    }
    if (present & 0x02) {
        out.Grow(1);
        out.Put(6375, MpBlockText(kOptions, b[2]));
    }
    if (present & 0x04) {
        out.Grow(1);
        out.Put(6378, MpBlockNumber(u"%lu", MpGetDword(b + 3)));
    }
    // The settings test must stay: the basic block ends at byte 6, so b[7] exists only in the
    // 8-byte form, even if bit 0x08 is set.
    if (settings && (present & 0x08)) {
        out.Grow(1);
        out.Put(6915, MpBlockString(b[7] ? 59956 : 60457));
    }
}

} // namespace

void FillGridPortSettings(const BYTE* block, BOOL ownPort, CGridCtrl* grid, int* row, BOOL withGatewayType) {
    if (!block) return;
    MpBlockOut out = MpBlockOut::Grid(grid, row);
    PortSettings(block, ownPort, withGatewayType, out);
}

BOOL WriteCsvPortSettings(const BYTE* block, BOOL ownPort, HANDLE file, BOOL withGatewayType) {
    if (!block) return TRUE;
    MpBlockOut out = MpBlockOut::Csv(file);
    PortSettings(block, ownPort, withGatewayType, out);
    return out.ok;
}

void FillGridPortSettingsV4(const BYTE* block, BOOL ownPort, CGridCtrl* grid, int* row) {
    if (!block) return;
    MpBlockOut out = MpBlockOut::Grid(grid, row);
    PortSettingsV4(block, ownPort, out);
}

BOOL WriteCsvPortSettingsV4(const BYTE* block, BOOL ownPort, HANDLE file) {
    if (!block) return TRUE;
    MpBlockOut out = MpBlockOut::Csv(file);
    PortSettingsV4(block, ownPort, out);
    return out.ok;
}

void FillGridVlanSettings(const BYTE* block, CGridCtrl* grid, int* row, BOOL withLayerPrefix) {
    if (!block) return;
    MpBlockOut out = MpBlockOut::Grid(grid, row);
    // An empty prefix leaves the labels unchanged, so both cases run through the same VlanRows.
    PrefixedRows rows{out, withLayerPrefix ? MpBlockString(7282) : CString()};
    VlanRows(block, rows);
}

BOOL WriteCsvVlanSettings(const BYTE* block, HANDLE file) {
    if (!block) return TRUE;
    MpBlockOut out = MpBlockOut::Csv(file);
    PrefixedRows rows{out, CString()};
    VlanRows(block, rows);
    return out.ok;
}

BOOL ExportVlanRows(const BYTE* block, HANDLE file) {
    // A tag that is switched off and a null block both return TRUE with no line written; the null
    // test has to come first.
    if (!block || !block[0]) return TRUE;
    MpBlockOut out = MpBlockOut::Csv(file);
    out.Put(815, MpBlockNumber(u"%d", MpGetWord(block + 1)));
    // Unlike in VlanRows, the priority is written whatever its value, 251 included.
    out.Put(816, MpBlockNumber(u"%d", block[3]));
    return out.ok;
}

void FillGridDhcpv6Settings(const BYTE* block, CGridCtrl* grid, int* row) {
    if (!block) return;
    MpBlockOut out = MpBlockOut::Grid(grid, row);
    Dhcpv6(block, true, out);
}

BOOL WriteCsvDhcpv6Settings(const BYTE* block, HANDLE file) {
    if (!block) return TRUE;
    MpBlockOut out = MpBlockOut::Csv(file);
    Dhcpv6(block, true, out);
    return out.ok;
}

void FillGridDhcpv6Basic(const BYTE* block, CGridCtrl* grid, int* row) {
    if (!block) return;
    MpBlockOut out = MpBlockOut::Grid(grid, row);
    // false leaves out the row that needs the eighth byte.
    Dhcpv6(block, false, out);
}

BOOL WriteCsvDhcpv6Basic(const BYTE* block, HANDLE file) {
    if (!block) return TRUE;
    MpBlockOut out = MpBlockOut::Csv(file);
    Dhcpv6(block, false, out);
    return out.ok;
}

void FillGridPortSettings(const CMpRecordReader& r, size_t offset, BOOL ownPort, CGridCtrl* grid, int* row,
                          BOOL withGatewayType) {
    FillGridPortSettings(MpBlockAt(r, offset, MP_PORT_SETTINGS_BLOCK), ownPort, grid, row, withGatewayType);
}
BOOL WriteCsvPortSettings(const CMpRecordReader& r, size_t offset, BOOL ownPort, HANDLE file,
                          BOOL withGatewayType) {
    return WriteCsvPortSettings(MpBlockAt(r, offset, MP_PORT_SETTINGS_BLOCK), ownPort, file, withGatewayType);
}
void FillGridPortSettingsV4(const CMpRecordReader& r, size_t offset, BOOL ownPort, CGridCtrl* grid,
                            int* row) {
    FillGridPortSettingsV4(MpBlockAt(r, offset, MP_PORT_SETTINGS_V4_BLOCK), ownPort, grid, row);
}
BOOL WriteCsvPortSettingsV4(const CMpRecordReader& r, size_t offset, BOOL ownPort, HANDLE file) {
    return WriteCsvPortSettingsV4(MpBlockAt(r, offset, MP_PORT_SETTINGS_V4_BLOCK), ownPort, file);
}
void FillGridVlanSettings(const CMpRecordReader& r, size_t offset, CGridCtrl* grid, int* row,
                          BOOL withLayerPrefix) {
    FillGridVlanSettings(MpBlockAt(r, offset, MP_VLAN_SETTINGS_BLOCK), grid, row, withLayerPrefix);
}
BOOL WriteCsvVlanSettings(const CMpRecordReader& r, size_t offset, HANDLE file) {
    return WriteCsvVlanSettings(MpBlockAt(r, offset, MP_VLAN_SETTINGS_BLOCK), file);
}
BOOL ExportVlanRows(const CMpRecordReader& r, size_t offset, HANDLE file) {
    // Asks for the 4-byte tag (flag, id word, priority), not the 16-byte block of VlanRows.
    return ExportVlanRows(MpBlockAt(r, offset, MP_VLAN_TAG_BLOCK), file);
}
void FillGridDhcpv6Settings(const CMpRecordReader& r, size_t offset, CGridCtrl* grid, int* row) {
    FillGridDhcpv6Settings(MpBlockAt(r, offset, MP_DHCPV6_SETTINGS_BLOCK), grid, row);
}
BOOL WriteCsvDhcpv6Settings(const CMpRecordReader& r, size_t offset, HANDLE file) {
    return WriteCsvDhcpv6Settings(MpBlockAt(r, offset, MP_DHCPV6_SETTINGS_BLOCK), file);
}
void FillGridDhcpv6Basic(const CMpRecordReader& r, size_t offset, CGridCtrl* grid, int* row) {
    // The basic size lets a body that ends right after byte 6 of the block still be shown; the
    // settings size would reject it.
    FillGridDhcpv6Basic(MpBlockAt(r, offset, MP_DHCPV6_BASIC_BLOCK), grid, row);
}
BOOL WriteCsvDhcpv6Basic(const CMpRecordReader& r, size_t offset, HANDLE file) {
    return WriteCsvDhcpv6Basic(MpBlockAt(r, offset, MP_DHCPV6_BASIC_BLOCK), file);
}

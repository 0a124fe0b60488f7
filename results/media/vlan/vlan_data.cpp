/*
 * Picks the byte offsets of a virtual-line record by its type word, then follows the record's flag
 * bits and hands the flagged blocks to the functions that turn them into rows. Two tables and one
 * small shift hold the differences between layouts, so records of one kind share a decoder. The
 * decoders only append to the IpItems they are given, which also says whether the rows are for a
 * grid or for CSV. The CSV writers check the type, decode into a fresh list and write the title
 * before the rows.
 */
#include "vlan_data.h"

#include "errortexts.h"
#include "formatters.h"
#include "mdlgview.h"
#include "resultblocks.h"
#include "vlanstrings.h"

#include <algorithm>
#include <iterator>

namespace {

// Offset 0 can mark a missing block because byte 0 of the body holds the protocol code, so no
// block can start there.
constexpr size_t kVlNoBlock = 0;

// Where a configuration layout keeps its blocks; 0 for a block it lacks.
struct VlConfigLayout {
    WORD type;
    // The extra byte pushes the blocks behind it up by one: ATM starts at 44 instead of 43.
    bool ipVersion; // byte 43 and flag bit 5
    size_t atm, vlan;
    // The longer block moves what follows by 12 bytes: with VLAN at 48, PPP starts at 64 instead
    // of 52.
    bool vlanSettings; // the 16-byte VLAN settings block instead of the 4-byte one
    size_t ppp;
    VlPppForm pppForm;
    size_t pptp, apn, ipSettings;
    VlIpSettingsForm ipForm;
    size_t ipv6;
    int ipv6Form;
};

// The number in a name is the block's length: credentials, two single bytes and a 40-byte profile
// name, so 70 + 2 + 40 = 112. The provider byte makes 157 + 2 + 40 + 1 = 200, and the timeout word
// makes it 202. A wrong form would shift the reads inside the block.
constexpr VlPppForm kPpp112{70, false, false}, kPpp118{76, false, false}, kPpp143{101, false, false},
    kPpp148{106, false, false}, kPpp199{157, false, false}, kPpp200{157, true, false},
    kPpp202{157, true, true};
using Ip = VlIpSettingsForm;

// The layouts in factory order.
const VlConfigLayout kVlConfigLayouts[] = {
    {275, false, 43, 48, false, 52, kPpp112, 164, kVlNoBlock, 168, Ip::Plain, kVlNoBlock, 0},
    {307, false, 43, 48, false, 52, kPpp112, 164, kVlNoBlock, 168, Ip::WithIpVersion, kVlNoBlock, 0},
    {325, false, 43, 48, false, 52, kPpp118, 170, kVlNoBlock, 174, Ip::WithIpVersion, kVlNoBlock, 0},
    {346, false, 43, 48, true, 64, kPpp118, 182, kVlNoBlock, 186, Ip::WithIpVersion, kVlNoBlock, 0},
    {391, false, 43, 48, true, 64, kPpp143, 207, kVlNoBlock, 211, Ip::WithIpVersion, kVlNoBlock, 0},
    {397, true, 44, 49, true, 65, kPpp143, 208, kVlNoBlock, 212, Ip::Plain, 464, 1},
    {516, true, 44, 49, true, 65, kPpp143, 208, 212, 357, Ip::Plain, 609, 1},
    {420, true, 44, 49, true, 65, kPpp148, 213, 217, 362, Ip::Plain, 614, 1},
    {427, true, 44, 49, true, 65, kPpp148, 213, 217, 362, Ip::WithDhcpMode, 615, 1},
    {449, true, 44, 49, true, 65, kPpp199, 264, 268, 413, Ip::WithDhcpMode, 666, 1},
    {458, true, 44, 49, true, 65, kPpp199, 264, 268, 413, Ip::WithDhcpMode, 666, 2},
    {467, true, 44, 49, true, 65, kPpp200, 265, 269, 414, Ip::WithDhcpMode, 667, 2},
    {559, true, 44, 49, true, 65, kPpp202, 267, 271, 416, Ip::WithDhcpMode, 669, 3},
};

// The whole word is compared, with no bits masked off. The result points into the constant table,
// so callers need not free it; null means that the type has no layout.
const VlConfigLayout* ConfigLayoutOf(WORD wholeType) {
    for (const VlConfigLayout& layout : kVlConfigLayouts)
        if (layout.type == wholeType) return &layout;
    return nullptr;
}

// The 40-byte name fills bytes 1 to 40, directly before the flags. Byte 43 is an IP version only
// where the layout says so; elsewhere the ATM block begins there.
constexpr size_t kVlProfileName = 1, kVlConfigFlags = 41, kVlIpVersion = 43;

// The assigned-address layouts: byte 1 is an error code from 305 on, and
// the blocks move by one.
struct AssignedLayout {
    WORD type;
    // MAP-E and PPPoE share flag bit 3, so these two fields decide how that bit is read. No layout
    // in the table sets both.
    bool errorCode, routes, mapE, pppoe;
};
const AssignedLayout kAssignedLayouts[] = {
    {276, false, false, false, true},
    {305, true, false, false, false},
    {316, true, true, false, false},
    {464, true, true, true, false},
};

const AssignedLayout* AssignedLayoutOf(WORD wholeType) {
    for (const AssignedLayout& layout : kAssignedLayouts)
        if (layout.type == wholeType) return &layout;
    return nullptr;
}

// The code is the position in the list: 2 is the PPP timeout, 9 the received DHCP NAK.
CString AssignedErrorText(BYTE code) {
    // Code 0 (no error) is never shown; code 1 is not a known error either.
    return IpCodeText(code,
                      {IDS_IP_UNKNOWN, IDS_IP_UNKNOWN, IDS_VL_PPP_TIMEOUT_ERROR, IDS_VL_DHCP_TIMEOUT_ERROR,
                       IDS_VL_PPP_ERROR, IDS_VL_IPV4_NOT_SUPPORTED, IDS_VL_IPV4_CONFIG_ERROR, IDS_VL_NO_AFTR,
                       IDS_VL_AFTR_UNRESOLVED, IDS_VL_DHCP_NAK_RECEIVED});
}

// A status block {present, code}: a row when present.
void AddExitStatus(IpItems& items, IpBytes b, size_t offset, UINT label, CString (CErrors::*text)(BYTE)) {
    // Both bytes must be there before either is read; a cut-off block is treated like an absent
    // one.
    if (!b.Has(offset, 2) || b.data[offset] == 0) return;
    CErrors errors;
    items.Add(label, (errors.*text)(b.data[offset + 1]));
}

void AddVlConnection(IpItems& items, IpBytes b, size_t offset) {
    if (!b.Has(offset, 12)) return;
    CString time;
    // Going through int keeps the sign where long is wider than 32 bits: all bits set reads -1 s,
    // not 4294967295 s.
    time.Format(u"%ld s", long(int(b.Dword(offset))));
    items.Add(IDS_VL_CONNECTION_TIME, time);
    items.Add(IDS_VL_BYTES_SENT, FormatByteSize(b.Dword(offset + 4)));
    items.Add(IDS_VL_BYTES_RECEIVED, FormatByteSize(b.Dword(offset + 8)));
}

// A failed title stops the output, so rows are not written without their heading.
BOOL WriteTitled(HANDLE file, UINT title, const IpItems& items) {
    return WriteIpCsvTitle(file, title) && WriteIpCsv(file, items);
}

} // namespace

bool IsVlConfigType(WORD wholeType) {
    return ConfigLayoutOf(wholeType) != nullptr;
}

bool IsVlAssignedType(WORD wholeType) {
    return AssignedLayoutOf(wholeType) != nullptr;
}

bool IsVlResultType(WORD wholeType) {
    return wholeType == 277 || wholeType == 521;
}

// Rows come in the order of the tests below, not in storage order: the VLAN block is stored ahead
// of PPP but shown last.
void DecodeVlConfig(IpBytes body, WORD wholeType, IpItems& items) {
    const VlConfigLayout* layout = ConfigLayoutOf(wholeType);
    if (!layout || !body.Has(0)) return;
    items.Add(items.IsGrid() ? IDS_VL_PROTOCOL : IDS_VL_MODE,
              IpCodeText(body.data[0], {IDS_VL_PROTOCOL_IP, IDS_VL_PROTOCOL_PPP, IDS_VL_PROTOCOL_PPTP}));
    CString name = IpFixedText(body, kVlProfileName, 40);
    name.TrimRight();
    items.Add(IDS_VL_PROFILE_NAME, name);
    // Byte gives a negative value when the body ends before the flags; the protocol and name rows
    // added so far then stay as the whole result.
    const int flags = body.Byte(kVlConfigFlags);
    if (flags < 0) return;
    // The cut-out is passed on without a check here; the receiving functions test the length
    // themselves before they read.
    auto block = [&](size_t offset, size_t size) { return body.Sub(offset, size); };
    if (flags & 0x04) AddVlPppSettings(items, block(layout->ppp, layout->pppForm.Size()), layout->pppForm);
    if (flags & 0x08) AddVlPptpServer(items, block(layout->pptp, VL_PPTP_SERVER_BLOCK));
    // The flag alone is not enough: without the offset test, a layout lacking this block would
    // have the start of the body decoded as an access point.
    if ((flags & 0x80) && layout->apn) AddVlApn(items, block(layout->apn, VL_APN_BLOCK));
    if (flags & 0x01) AddVlAtm(items, block(layout->atm, VL_ATM_BLOCK));
    if ((flags & 0x20) && layout->ipVersion && body.Has(kVlIpVersion))
        items.Add(IDS_VL_IP_VERSION, VlIpVersionText(body.data[kVlIpVersion]));
    if (flags & 0x10)
        AddVlIpSettings(items, block(layout->ipSettings, VlIpSettingsSize(layout->ipForm)), layout->ipForm);
    // The form goes along twice, for the size to cut out and for the parts to read; the two must
    // agree.
    if ((flags & 0x40) && layout->ipv6)
        AddVlIpv6Settings(items, block(layout->ipv6, VlIpv6SettingsSize(layout->ipv6Form)), layout->ipv6Form);
    if (flags & 0x02) {
        if (layout->vlanSettings)
            AddVlVlanSettings(items, block(layout->vlan, MP_VLAN_SETTINGS_BLOCK));
        else
            AddVlVlan(items, block(layout->vlan, VL_VLAN_BLOCK));
    }
}

void DecodeVlAssigned(IpBytes body, WORD wholeType, IpItems& items) {
    const AssignedLayout* layout = AssignedLayoutOf(wholeType);
    if (!layout || !body.Has(0)) return;
    const BYTE flags = body.data[0];
    // With an error code the PPP addresses start at 2 instead of 1, the PPTP server at 19 instead
    // of 18 and the DHCP part at 23 instead of 22.
    const size_t shift = layout->errorCode ? 1 : 0;
    // The error row does not depend on the flags. The default of 0 covers a body of one byte, so
    // byte 1 is read only when it exists.
    if (layout->errorCode && body.ByteOr(1, 0) != 0) items.Add(IDS_VL_ERROR, AssignedErrorText(body.data[1]));
    if (flags & 0x01) AddVlPppAddresses(items, body.Sub(1 + shift, VL_PPP_ADDRESS_BLOCK));
    if (flags & 0x02) AddVlPptpServer(items, body.Sub(18 + shift, VL_PPTP_SERVER_BLOCK));
    if (flags & 0x04) {
        const size_t dhcp = 22 + shift;
        // The routes belong to the DHCP part: shown only with its rows.
        if (body.Has(dhcp, VL_ASSIGNED_DHCP_BLOCK)) {
            AddVlAssignedDhcpClient(items, body.Sub(dhcp, VL_ASSIGNED_DHCP_BLOCK));
            if (layout->routes)
                AddVlStaticRoutes(items, body.Sub(dhcp + VL_ASSIGNED_DHCP_BLOCK, VL_STATIC_ROUTE_TABLE));
        }
    }
    if (flags & 0x08) {
        // These offsets carry no shift because each belongs to one kind of layout. PPPoE occurs
        // without an error code, at 22 + 27 = 49, and runs to the end of the body since its last
        // name has no fixed length. MAP-E follows the route table of a shifted layout, at 23 + 27
        // + 121 = 171.
        if (layout->pppoe) AddVlPppoeNames(items, body.Sub(49));
        if (layout->mapE) AddVlMapE(items, body.Sub(171, VL_MAPE_BLOCK));
    }
}

void DecodeVlResult(IpBytes body, WORD wholeType, IpItems& items) {
    if (!IsVlResultType(wholeType) || !body.Has(0)) return;
    const BYTE flags = body.data[0];
    // Type 521 puts a two-byte protocol status in front, so the connection figures start at 3
    // instead of 1 and the PPP status at 15 instead of 13.
    const size_t shift = wholeType == 521 ? 2 : 0;
    if (wholeType == 521 && (flags & 0x10))
        AddExitStatus(items, body, 1, IDS_VL_PROTOCOL_EXIT, &CErrors::GetProtocolStatusText);
    if (flags & 0x01) AddVlConnection(items, body, 1 + shift);
    if (flags & 0x02) AddExitStatus(items, body, 13 + shift, IDS_VL_PPP_EXIT, &CErrors::GetPppExitText);
    if (flags & 0x04)
        AddExitStatus(items, body, 15 + shift, IDS_VL_DHCP_SERVER_EXIT, &CErrors::GetStartStopStatusText);
    if (flags & 0x08)
        AddExitStatus(items, body, 17 + shift, IDS_VL_DHCP_CLIENT_EXIT, &CErrors::GetDhcpStatusText);
    // The end cause has no flag bit of its own, so it is handed over whatever the flags say, with
    // one writer for the grid and one for CSV.
    items.AddBlockWriters(body, 19 + shift, MP_END_CAUSE_BLOCK, CMDlgView::FillGridEndCause,
                          WriteCsvEndCause);
}

// Another type returns TRUE with nothing written, so a caller can offer any record without taking
// a mismatch for a write error. A matching type with an empty body still gets its title.
BOOL WriteVlConfigCsv(HANDLE file, IpBytes body, WORD wholeType) {
    if (!IsVlConfigType(wholeType)) return TRUE;
    IpItems items(IpOut::Csv);
    DecodeVlConfig(body, wholeType, items);
    return WriteTitled(file, IDS_VL_CONFIG_TITLE, items);
}

BOOL WriteVlAssignedCsv(HANDLE file, IpBytes body, WORD wholeType) {
    if (!IsVlAssignedType(wholeType)) return TRUE;
    IpItems items(IpOut::Csv);
    DecodeVlAssigned(body, wholeType, items);
    return WriteTitled(file, IDS_VL_ASSIGNED_TITLE, items);
}

BOOL WriteVlResultCsv(HANDLE file, IpBytes body, WORD wholeType) {
    if (!IsVlResultType(wholeType)) return TRUE;
    IpItems items(IpOut::Csv);
    DecodeVlResult(body, wholeType, items);
    return WriteTitled(file, IDS_VL_RESULT_TITLE, items);
}

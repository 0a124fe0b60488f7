// The port check profile page, and the creator of its class.
#include "portcheckprofile.h"

#include "gridcelltypes.h"
#include "rubricpagecreator.h"

#include <algorithm>

namespace {

// Counted on the text as typed, and well below the 199 characters the block's field takes.
constexpr int kMaxListChars = 129;
constexpr long long kMaxPorts = 200;
// The place of the ports row in kRows, counted from 1 because of the header; it must follow when
// rows are added or moved in front of it.
constexpr int kPortsRow = 6;

const HcfgOption kDestinationTypes[] = {{u"IPv4 number", 0}, {u"IPv6 number", 1}, {u"Name", 2}};

// The fields lie one behind the other from 5 to 391. The timeout has the single byte 76: at scale
// 10 its limit of 5.0 s is 50.
const HcfgRow kRows[] = {
    HcfgChoiceAt(u"Destination IP address type:", 5, kDestinationTypes),
    HcfgRowAt(HcfgRowKind::Ipv4, u"Destination IPv4 address:", 6),
    HcfgRowAt(HcfgRowKind::Ipv6, u"Destination IPv6 address:", 10),
    HcfgTextAt(u"Destination domain:", 26, 50, 49),
    {.kind = HcfgRowKind::Decimal,
     .pszLabel = u"Timeout:",
     .nOffset = 76,
     .pszFormat = u"%.1f s",
     .nScale = 10},
    HcfgTextAt(u"Ports:", 77, 200, 199),
    HcfgTextAt(u"Username:", 277, 50, 49),
    {.kind = HcfgRowKind::Scrambled, .pszLabel = u"Password:", .nOffset = 327, .nWidth = 41},
    HcfgTextAt(u"Profile name:", 368, 24, 24, HcfgText::BlankKept),
};

} // namespace

CPortCheckProfile01::CPortCheckProfile01(CWnd* pParent) : CHcfgRowTablePage(pParent, kRows) {}

// Changes the port in place: 0 becomes 1 and 70000 becomes 65535.
void CPortCheckProfile01::ClampPort(long long& port) {
    port = std::clamp<long long>(port, 1, 65535);
}

// Rewrites one item in its plain form and adds its number of ports to count. The first dash parts
// a range: "90-80" becomes "80-90" and adds 90 - 80 + 1 = 11.
void CPortCheckProfile01::NormalizePortItem(CString& item, long long& count) {
    const int dash = item.Find(u'-');
    if (dash < 0) {
        long long port = HcfgReadInteger(item);
        ClampPort(port);
        item.Format(u"%lld", port);
        ++count;
        return;
    }
    long long low = HcfgReadInteger(item.Left(dash)), high = HcfgReadInteger(item.Mid(dash + 1));
    ClampPort(low);
    ClampPort(high);
    // Swapping keeps the sum below positive, so a reversed range cannot lower the count.
    if (high < low) std::swap(low, high);
    item.Format(u"%lld-%lld", low, high);
    count += high - low + 1;
}

// The result is built in a separate string, so a refused list leaves the caller's text as it was.
BOOL CPortCheckProfile01::NormalizePortList(CString& list) {
    if (list.GetLength() > kMaxListChars) {
        AfxMessageBox(u"The port list is too long! A maximum of 129 characters can be entered.",
                      MB_ICONWARNING | MB_OK);
        return FALSE;
    }
    if (!list.IsEmpty() && list[0] == u',') return FALSE;
    CString joined;
    long long count = 0;
    int from = 0;
    for (;;) {
        const int comma = list.Find(u',', from);
        CString item = comma < 0 ? list.Mid(from) : list.Mid(from, comma - from);
        NormalizePortItem(item, count);
        joined += item;
        if (comma < 0) break;
        joined += u",";
        from = comma + 1;
    }
    // Ports named twice count twice, as the items are only summed: "1-200" passes, "1-200,80" does
    // not.
    if (count > kMaxPorts) {
        AfxMessageBox(u"The port list is too big! You can check only 200 ports a time.",
                      MB_ICONWARNING | MB_OK);
        return FALSE;
    }
    list = joined;
    return TRUE;
}

// The port list edits in its own cell kind; the page keeps the list it
// showed, which a refused list gets back.
void CPortCheckProfile01::FillGrid() {
    CHcfgRowTablePage::FillGrid();
    if (m_Grid.GetItemState(kPortsRow, 1) & GVIS_READONLY) return; // outside the block
    // Read before the cell changes its kind, then set again in the new cell.
    m_PortList = HcfgCellText(m_Grid, kPortsRow);
    m_Grid.SetCellType(kPortsRow, 1, RUNTIME_CLASS(CGridCellPortList));
    m_Grid.SetItemText(kPortsRow, 1, m_PortList);
}

// The row is recognised by its label, which must therefore match the text in kRows exactly.
void CPortCheckProfile01::OnEndEditCell(int nRow, int) {
    if (nRow < 1 || nRow >= m_Grid.GetRowCount()) return;
    const CString label = m_Grid.GetItemText(nRow, 0);
    if (label == u"Ports:") {
        CString list = HcfgCellText(m_Grid, nRow);
        // A refused list is replaced by the last filled one, so the save below writes nothing
        // unchecked.
        HcfgSetCellText(m_Grid, nRow, NormalizePortList(list) ? list : m_PortList);
    } else if (label == u"Timeout:") {
        HcfgApplyDecimalLimit(m_Grid, nRow, {.dMin = 0.1, .dMax = 5.0, .pszFormat = u"%.1f s"});
    } else if (label == u"Username:") {
        // One character less than the 50-byte field; the password's 40 likewise belongs to its 41
        // bytes.
        KeepCellLength(nRow, 1, 0, 49);
    } else if (label == u"Password:") {
        KeepCellLength(nRow, 1, 0, 40);
    }
    // The save must come first, since the refill shows what the block then holds and takes an
    // accepted list as the next one to fall back on.
    SaveGrid();
    Refill();
}

#define PORT_CHECK_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "portcheckpagelist.inc"
#undef PORT_CHECK_PAGE

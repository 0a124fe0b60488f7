// The RFC 2544 common settings pages' shared body: the frame size rows, the
// row tables around the VLAN and BGP rows, and the end-of-edit rules.
#include "rfccommonpages.h"
#include "trafficrows.h"

#include "vlanrecordrows.h"
#include "vlbgp01.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kFrameRows = 8;
constexpr int kFirstFrameSizeRow = 1;
constexpr int kMaxFreeFrameSize = 1522;
// The test switches of the layouts that keep one test on.
constexpr int kTestOffsets[] = {9, 11, 13};

const char16_t* const kFixedSizeLabels[kFrameRows] = {
    u"Frame size 64 byte:",  u"Frame size 128 byte:",  u"Frame size 256 byte:",  u"Frame size 512 byte:",
    u"Frame size 768 byte:", u"Frame size 1024 byte:", u"Frame size 1280 byte:", u"Frame size 1518 byte:",
};

// A list entry {index, used}; an index above 7 counts as a free entry.
struct ListEntry {
    bool bPresent;
    int nIndex;
    bool bUsed;
};
ListEntry EntryAt(HcfgBytes bytes, int listOffset, int position) {
    const int at = listOffset + 2 * position;
    if (!bytes.Has(at, 2)) return {false, 0, false};
    const int index = bytes.pData[at];
    return {true, index, bytes.pData[at + 1] != 0 && index < kFrameRows};
}

// The size a free-size entry shows: its size while in use, else 0.
int ShownFreeSize(HcfgBytes bytes, const RfcCommonLayout& layout, int position) {
    const ListEntry entry = EntryAt(bytes, layout.nListOffset, position);
    if (!entry.bUsed) return 0;
    return int(HcfgGetField(bytes, layout.nSizesOffset + 2 * entry.nIndex, 2));
}

// The first list position holding the index; -1 for none.
int PositionOfIndex(HcfgBytes bytes, int listOffset, int index) {
    for (int p = 0; p < kFrameRows; ++p)
        if (bytes.Has(listOffset + 2 * p, 1) && bytes.pData[listOffset + 2 * p] == index) return p;
    return -1;
}

} // namespace

CRfcCommonPage::CRfcCommonPage(CWnd* pParent, const RfcCommonLayout& layout)
    : CHcfgFillSavePage(pParent), m_Layout(layout) {}

HcfgRowContext CRfcCommonPage::Context() {
    return {m_Grid, HcfgBlockBytes(m_pBlock), m_pConfig, CString(), m_pFlags};
}

void CRfcCommonPage::FillFrameRows(int* pRow) {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    for (int i = 0; i < kFrameRows; ++i) {
        const int row = (*pRow)++;
        if (m_Layout.frameSizes == RfcFrameSizes::Fixed) {
            HcfgSetLabel(m_Grid, row, kFixedSizeLabels[i]);
            const int position = PositionOfIndex(bytes, m_Layout.nListOffset, i);
            if (position < 0)
                HcfgFillListCell(m_Grid, row, {}, -1);
            else
                HcfgFillChoiceRow(m_Grid, row, bytes, m_Layout.nListOffset + 2 * position + 1, 1, kHcfgOffOn);
            continue;
        }
        CString label;
        label.Format(u"Frame size %d (0 = Off):", i + 1);
        HcfgSetLabel(m_Grid, row, label);
        if (!EntryAt(bytes, m_Layout.nListOffset, i).bPresent) {
            HcfgAbsentCell(m_Grid, row);
            continue;
        }
        HcfgPlainCell(m_Grid, row);
        HcfgSetCellText(m_Grid, row, TrafficFrameSizeText(ShownFreeSize(bytes, m_Layout, i)));
    }
}

void CRfcCommonPage::SaveFrameRows(int* pRow) {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const int first = *pRow;
    *pRow += kFrameRows;
    if (m_Layout.frameSizes == RfcFrameSizes::Fixed) {
        for (int i = 0; i < kFrameRows; ++i) {
            const int position = PositionOfIndex(bytes, m_Layout.nListOffset, i);
            if (position >= 0)
                HcfgSaveChoiceRow(m_Grid, first + i, bytes, m_Layout.nListOffset + 2 * position + 1, 1,
                                  kHcfgOffOn);
        }
        return;
    }
    const HcfgBytes list = bytes.From(m_Layout.nListOffset);
    const HcfgBytes sizes = bytes.From(m_Layout.nSizesOffset);
    // The sizes are rewritten (and sorted) only after an edit of one of them.
    if (!list.Has(0, 2 * kFrameRows) || !sizes.Has(0, 2 * kFrameRows) ||
        !HcfgAnyCellEdited(m_Grid, first, first + kFrameRows))
        return;
    for (int p = 0; p < kFrameRows; ++p)
        HcfgRememberCell(m_Grid, first + p);
    bool changed = false;
    for (int p = 0; p < kFrameRows; ++p) {
        const long long typed = HcfgReadInteger(HcfgCellText(m_Grid, first + p));
        const ListEntry entry = EntryAt(bytes, m_Layout.nListOffset, p);
        changed |= entry.bUsed ? typed != ShownFreeSize(bytes, m_Layout, p) || typed == 0 : typed != 0;
    }
    if (changed) SaveChangedFrameSizes(m_Grid, first, list, sizes);
}

void CRfcCommonPage::SaveChangedFrameSizes(CGridCtrl& grid, int firstRow, HcfgBytes list, HcfgBytes sizes) {
    struct Size {
        long long nSize;
        int nRow;
    };
    std::vector<Size> left;
    for (int i = 0; i < kFrameRows; ++i) {
        const long long size = HcfgReadInteger(HcfgCellText(grid, firstRow + i));
        HcfgSetField(sizes, 2 * i, 2, DWORD(size));
        left.push_back({size, i});
    }
    for (int p = 0; p < kFrameRows && !left.empty(); ++p) {
        auto smallest = left.end();
        for (auto it = left.begin(); it != left.end(); ++it)
            if (it->nSize != 0 && (smallest == left.end() || it->nSize < smallest->nSize)) smallest = it;
        if (smallest == left.end()) {
            HcfgSetField(list, 2 * p + 1, 1, 0);
            left.erase(left.begin());
            continue;
        }
        HcfgSetField(list, 2 * p, 1, DWORD(smallest->nRow));
        HcfgSetField(list, 2 * p + 1, 1, 1);
        left.erase(smallest);
    }
}

void CRfcCommonPage::FillGrid() {
    const HcfgRowContext ctx = Context();
    const int frameRows = m_Layout.frameSizes == RfcFrameSizes::None ? 0 : kFrameRows;
    HcfgSetRowCount(m_Grid, 1 + frameRows + HcfgShownRows(ctx.bytes, m_Layout.front));
    int row = 1;
    if (frameRows) FillFrameRows(&row);
    HcfgFillRows(ctx, m_Layout.front, &row);
    if (m_Layout.nVlanOffset >= 0) {
        HcfgFillVlanRecordRows(m_Grid, ctx.bytes, m_Layout.nVlanOffset, &row);
    } else {
        HcfgSetRowCount(m_Grid, row + HcfgShownRows(ctx.bytes, m_Layout.vlanRows));
        HcfgFillRows(ctx, m_Layout.vlanRows, &row);
    }
    const int bgpRows = m_Layout.nBgpOffset >= 0 ? CVLBgp01::kRowCount : 0;
    HcfgSetRowCount(m_Grid, row + HcfgShownRows(ctx.bytes, m_Layout.back) + bgpRows +
                                HcfgShownRows(ctx.bytes, m_Layout.tail));
    HcfgFillRows(ctx, m_Layout.back, &row);
    if (bgpRows) CVLBgp01::FillBgpRows(ctx.bytes.From(m_Layout.nBgpOffset), u"L3 - BGP - ", &row, &m_Grid);
    HcfgFillRows(ctx, m_Layout.tail, &row);
}

void CRfcCommonPage::SaveGrid() {
    const HcfgRowContext ctx = Context();
    int row = 1;
    if (m_Layout.frameSizes != RfcFrameSizes::None) SaveFrameRows(&row);
    HcfgSaveRows(ctx, m_Layout.front, &row);
    if (m_Layout.nVlanOffset >= 0)
        HcfgSaveVlanRecordRows(m_Grid, ctx.bytes, m_Layout.nVlanOffset, &row);
    else
        HcfgSaveRows(ctx, m_Layout.vlanRows, &row);
    HcfgSaveRows(ctx, m_Layout.back, &row);
    if (m_Layout.nBgpOffset >= 0) CVLBgp01::ReadBgpRows(ctx.bytes.From(m_Layout.nBgpOffset), &row, &m_Grid);
    HcfgSaveRows(ctx, m_Layout.tail, &row);
}

// 0 frees the position; other sizes are held to 64 ... 1522, and a size
// another row shows gives the row back the size it showed before.
int CRfcCommonPage::LimitFreeSize(int row) {
    const long long typed = HcfgReadInteger(HcfgCellText(m_Grid, row));
    if (typed == 0) return 0;
    const int size = int(std::clamp<long long>(typed, kTrafficMinFrameSize, kMaxFreeFrameSize));
    for (int other = kFirstFrameSizeRow; other < kFirstFrameSizeRow + kFrameRows; ++other)
        if (other != row && HcfgReadInteger(HcfgCellText(m_Grid, other)) == size)
            return ShownFreeSize(HcfgBlockBytes(m_pBlock), m_Layout, row - kFirstFrameSizeRow);
    return size;
}

// The absolute data rate and the VLAN numbers are only rewritten: they
// reach the block with the next save. Any other edit is limited, saved and
// (but on the oldest layout) filled again from the header, so a new VLAN
// mode shows its rows and every moved row gets a cell of its own kind.
void CRfcCommonPage::OnEndEditCell(int nRow, int nCol) {
    if (nRow < 1 || nRow >= m_Grid.GetRowCount() || !HcfgCellEdited(m_Grid, nRow)) return;
    if (m_Layout.pszAbsoluteFormat && m_Grid.GetItemText(nRow, 0) == CString(u"Max. data rate absolute:")) {
        HcfgApplyDecimalLimit(m_Grid, nRow,
                              {.dMin = 0.1,
                               .dMax = 1000.0,
                               .pszFormat = m_Layout.pszAbsoluteFormat,
                               .bComma = m_Layout.bAbsoluteComma});
        return;
    }
    for (const HcfgLimit& limit : m_Layout.limits)
        if (HcfgLimitApplies(m_Grid, nRow, limit)) HcfgApplyLimit(m_Grid, nRow, limit);
    if (m_Layout.nVlanOffset >= 0 && HcfgLimitVlanRow(m_Grid, nRow)) return;
    if (m_Layout.frameSizes == RfcFrameSizes::Free && nRow >= kFirstFrameSizeRow &&
        nRow < kFirstFrameSizeRow + kFrameRows) {
        // A size is a whole number (0: off); any other text is refused.
        if (HcfgRefuseTypedNumber(m_Grid, nRow, 0, kMaxFreeFrameSize, CString())) return;
        HcfgSetCellText(m_Grid, nRow, TrafficFrameSizeText(LimitFreeSize(nRow)));
    }
    if (m_Layout.nBgpOffset >= 0) CVLBgp01::LimitBgpRow(&nRow, &nCol, &m_Grid);
    SaveGrid();
    if (m_Layout.bKeepOneTest) {
        const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
        bool anyOn = false;
        for (int offset : kTestOffsets)
            anyOn |= !bytes.Has(offset, 1) || bytes.pData[offset] != 0;
        if (!anyOn) HcfgSetField(bytes, kTestOffsets[0], 1, 1);
    }
    if (!m_Layout.bRefill) return;
    HcfgSetRowCount(m_Grid, 1);
    Refill();
}

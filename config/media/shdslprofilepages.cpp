// SHDSL settings of an access profile: the sync word and vendor info field
// as hexadecimal byte strings, the wire pair of master and slaves, and the
// line-probing criteria with their SNR margins.
#include "shdslpages.h"

#include <algorithm>

namespace {

constexpr HcfgRow HexBytesRow(const char16_t* label, int maxBytes) {
    return {.kind = HcfgRowKind::HexBytes, .pszLabel = label, .nOffset = 7, .nMaxChars = maxBytes, .nAux = 8};
}
const HcfgRow kSyncWordRows[] = {HexBytesRow(u"Sync word:", 6)};
const HcfgRow kShdslVendorInfoRows[] = {HexBytesRow(u"Vendor info field:", 2)};

// Wire selection: a (wire, valid flag) pair per row from +7.
const HcfgOption kWires[] = {{u"Wire 4/5", 0}, {u"Wire 1/2", 1}, {u"Wire 3/6", 2}, {u"Wire 7/8", 3}};
const char16_t* const kWireLabels[] = {u"Master:", u"Slave 1:", u"Slave 2:", u"Slave 3:"};
constexpr char16_t kUnknownWire[] = u"unknown";
constexpr int kWireOffset = 7;

// The option index of a text; -1 for none.
int WireOf(const CString& text) {
    for (size_t i = 0; i < std::size(kWires); ++i)
        if (text == kWires[i].pszText) return int(i);
    return -1;
}

// Line probing: margins at +7 to +10, (criterion, state) pairs from +11.
const HcfgOption kCriteria[] = {{u"Current condition SNR down", 0},
                                {u"Worst case G.991.2 SNR down", 1},
                                {u"Current condition SNR up", 2},
                                {u"Worst case G.991.2 SNR up", 3},
                                {u"Not used", 255}};
const char16_t* const kMarginLabels[] = {u"Current condition SNR US:", u"Current condition SNR DS:",
                                         u"Worst case G.991.2 SNR US:", u"Worst case G.991.2 SNR DS:"};
constexpr int kMarginOffset = 7, kProbingEntries = 4, kEntryOffset = 11;
constexpr BYTE kEntryUnused = 0, kEntryUsed = 1, kEntryHidden = 2;
constexpr int kMinMargin = -10, kMaxMargin = 21;
// Signed bytes.
constexpr const char16_t* kMarginFormat = u"%d dB";

} // namespace

CShdslSyncWord::CShdslSyncWord(CWnd* pParent) : CHcfgRowTablePage(pParent, kSyncWordRows) {}

CShdslVendorInfoField::CShdslVendorInfoField(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kShdslVendorInfoRows) {}

CShdslWireSelect::CShdslWireSelect(CWnd* pParent) : CHcfgFillSavePage(pParent) {
    m_Wires.fill(-1);
}

void CShdslWireSelect::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    HcfgSetRowCount(m_Grid, kEntries + 1);
    for (int i = 0; i < kEntries; ++i) {
        const int row = i + 1, at = kWireOffset + 2 * i;
        HcfgSetLabel(m_Grid, row, kWireLabels[i]);
        m_Wires[size_t(i)] = -1;
        // A pair cut by the block is absent.
        if (!bytes.Has(at, 2)) {
            HcfgAbsentCell(m_Grid, row);
            continue;
        }
        HcfgFillChoiceRow(m_Grid, row, bytes, at, 1, kWires);
        if (bytes.pData[at + 1] == 0)
            HcfgSetCellText(m_Grid, row, kUnknownWire);
        else
            m_Wires[size_t(i)] = WireOf(HcfgCellText(m_Grid, row));
    }
}

void CShdslWireSelect::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    for (int i = 0; i < kEntries; ++i) {
        const int at = kWireOffset + 2 * i;
        if (!bytes.Has(at, 2) || !HcfgCellEdited(m_Grid, i + 1)) continue;
        HcfgRememberCell(m_Grid, i + 1);
        const CString text = HcfgCellText(m_Grid, i + 1);
        if (text == kUnknownWire) {
            bytes.pData[at + 1] = 0;
        } else if (const int wire = WireOf(text); wire >= 0) {
            bytes.pData[at] = BYTE(kWires[wire].dwValue);
            bytes.pData[at + 1] = 1;
        }
    }
}

// The row that held the newly chosen wire takes the edited row's former
// wire; when the edited row had none, that row becomes unknown, so that no
// two rows ever hold the same wire.
void CShdslWireSelect::OnEndEditCell(int nRow, int) {
    if (nRow >= 1 && nRow <= kEntries && HcfgCellEdited(m_Grid, nRow)) {
        const size_t edited = size_t(nRow - 1);
        const int chosen = WireOf(HcfgCellText(m_Grid, nRow));
        for (size_t other = 0; chosen >= 0 && other < m_Wires.size(); ++other) {
            if (other == edited || m_Wires[other] != chosen) continue;
            const int former = m_Wires[edited];
            m_Wires[other] = former;
            HcfgSetCellText(m_Grid, int(other) + 1, former >= 0 ? kWires[former].pszText : kUnknownWire);
        }
        m_Wires[edited] = chosen;
    }
    m_Grid.Invalidate();
    SaveGrid();
}

CShdslLineProbing::CShdslLineProbing(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

void CShdslLineProbing::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    m_Entries.clear();
    for (int k = 0; k < kProbingEntries; ++k)
        if (HcfgGetField(bytes, kEntryOffset + 2 * k + 1, 1) != kEntryHidden) m_Entries.push_back(k);
    HcfgSetRowCount(m_Grid, 1);
    HcfgSetRowCount(m_Grid, int(m_Entries.size() + std::size(kMarginLabels)) + 1);
    int row = 1;
    for (const int k : m_Entries) {
        const int at = kEntryOffset + 2 * k;
        CString label;
        label.Format(u"Line probing %d:", k + 1);
        HcfgSetLabel(m_Grid, row, label);
        // An entry is its criterion and its state byte: one cut by the block is absent.
        if (!bytes.Has(at, 2)) {
            HcfgAbsentCell(m_Grid, row++);
            continue;
        }
        HcfgFillChoiceRow(m_Grid, row, bytes, at, 1, kCriteria);
        if (bytes.pData[at + 1] == kEntryUnused) HcfgSetCellText(m_Grid, row, kHcfgNotUsed);
        ++row;
    }
    for (size_t m = 0; m < std::size(kMarginLabels); ++m, ++row) {
        HcfgSetLabel(m_Grid, row, kMarginLabels[m]);
        const int at = kMarginOffset + int(m);
        HcfgFillNumberRow(m_Grid, row, bytes, at, 1, kMarginFormat, nullptr, true);
    }
}

void CShdslLineProbing::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    int row = 1;
    for (const int k : m_Entries) {
        const int at = kEntryOffset + 2 * k;
        const int entryRow = row++;
        const CString text = HcfgCellText(m_Grid, entryRow);
        if (!bytes.Has(at, 2) || !HcfgCellEdited(m_Grid, entryRow)) continue;
        HcfgRememberCell(m_Grid, entryRow);
        if (text == kHcfgNotUsed) {
            bytes.pData[at + 1] = kEntryUnused;
            continue;
        }
        for (const HcfgOption& option : kCriteria)
            if (text == option.pszText) {
                bytes.pData[at] = BYTE(option.dwValue);
                bytes.pData[at + 1] = kEntryUsed;
            }
    }
    for (size_t m = 0; m < std::size(kMarginLabels); ++m)
        HcfgSaveNumberRow(m_Grid, row++, bytes, kMarginOffset + int(m), 1, nullptr, kMarginFormat, true);
}

// The criteria are a ranked list without gaps from the second entry on;
// then the margins are clamped.
void CShdslLineProbing::OnEndEditCell(int, int) {
    const int entries = int(m_Entries.size());
    HcfgApplyRankedList(m_Grid, {.nFirstRow = 1, .nRows = entries, .pszNone = kHcfgNotUsed, .nGapFrom = 2});
    for (int row = entries + 1; row < m_Grid.GetRowCount(); ++row)
        HcfgApplyLimit(m_Grid, row, {.nRow = row, .nMin = kMinMargin, .nMax = kMaxMargin, .pszUnit = u" dB"});
    m_Grid.Invalidate();
    SaveGrid();
}

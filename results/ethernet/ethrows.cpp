/*
 * Places the rows and shared blocks of a result record either in a grid or in a CSV file. A row
 * writer builds the content once and hands it to a sink, which skips what is marked for the other
 * output. The grid sink carries a row counter through rows and blocks alike, so their order of
 * arrival is their order on screen. The CSV sink carries a success flag instead: after the first
 * failed write it stays FALSE and further lines are dropped, so callers need to ask Ok() only at
 * the end.
 */
#include "ethrows.h"

#include "csvline.h"
#include "resultblocks.h"
#include "spreadsheet.h"

#include <algorithm>
#include <cstring>

namespace {

bool ShownOnScreen(EthShow show) {
    return show != EthShow::Csv;
}
bool WrittenToCsv(EthShow show) {
    return show != EthShow::Screen;
}

CString ScreenText(const EthCell& cell) {
    return cell.unit.IsEmpty() ? cell.text : cell.text + u" " + cell.unit;
}

} // namespace

EthRow EthValueRow(const CString& label, const CString& value, EthShow show) {
    EthRow row{label, {EthCell{value}}, show};
    return row;
}

// Starting at the current row count appends below what is there. The header row must therefore
// exist first: with one fixed row the first record row is row 1.
EthGridSink::EthGridSink(const CMpRecordReader& record, CSpreadSheet* grid)
    : EthSink(record), m_pGrid(grid), m_nRow(grid->GetRowCount()) {}

void EthGridSink::Rows(const EthRows& rows) {
    for (const EthRow& row : rows) {
        if (!ShownOnScreen(row.show)) continue;
        if (m_pGrid->GetRowCount() < m_nRow + 1) m_pGrid->SetRowCount(m_nRow + 1);
        m_pGrid->SetItemText(m_nRow, 0, row.label);
        for (size_t k = 0; k < row.cells.size(); ++k) {
            const EthCell& cell = row.cells[k];
            const int column = int(k) + 1;
            // Colours go to the grid's own current cell, so that is moved here first. The grid's
            // m_nRow is not the sink's counter of the same name.
            if (cell.bkColor != CLR_DEFAULT || cell.textColor != CLR_DEFAULT) {
                m_pGrid->m_nRow = m_nRow;
                m_pGrid->m_nCol = column;
                if (cell.bkColor != CLR_DEFAULT) m_pGrid->SetCellBkColor(cell.bkColor);
                if (cell.textColor != CLR_DEFAULT) m_pGrid->SetCellTextColor(cell.textColor);
            }
            m_pGrid->SetItemText(m_nRow, column, ScreenText(cell));
        }
        // Only rows that were placed advance the counter, so a CSV-only row leaves no gap.
        ++m_nRow;
    }
}

// The fill functions get the counter's address, so that rows placed after a block can continue
// below it.
void EthGridSink::Block(const EthBlock& block) {
    if (!ShownOnScreen(block.show)) return;
    const CMpRecordReader& r = m_record;
    const size_t at = block.offset;
    switch (block.kind) {
    case EthBlockKind::VlanSettings:
        FillGridVlanSettings(r, at, m_pGrid, &m_nRow, block.prefix);
        break;
    case EthBlockKind::VlanTag: {
        // u8 enabled, u16 id, u8 priority (0xFB: none): rows only when on.
        if (!r.Has(at, MP_VLAN_TAG_BLOCK) || r.GetByte(at) == 0) break;
        CString id, priority;
        id.Format(u"%d", r.GetWord(at + 1));
        EthRows rows{EthValueRow(u"VLAN ID:", id)};
        if (r.GetByte(at + 3) != 0xFB) {
            priority.Format(u"%d", r.GetByte(at + 3));
            rows.push_back(EthValueRow(u"VLAN priority:", priority));
        }
        Rows(rows);
        break;
    }
    case EthBlockKind::Dhcpv6Basic:
        FillGridDhcpv6Basic(r, at, m_pGrid, &m_nRow);
        break;
    case EthBlockKind::Dhcpv6Settings:
        FillGridDhcpv6Settings(r, at, m_pGrid, &m_nRow);
        break;
    case EthBlockKind::BgpSettings:
        FillGridBgpSettings(r, at, m_pGrid, &m_nRow, block.prefix);
        break;
    case EthBlockKind::PortSettings:
    case EthBlockKind::PortSettingsV4: {
        const bool v4 = block.kind == EthBlockKind::PortSettingsV4;
        const size_t size = v4 ? MP_PORT_SETTINGS_V4_BLOCK : MP_PORT_SETTINGS_BLOCK;
        const BYTE* bytes = r.GetBytes(at, size);
        if (!bytes) break;
        // The screen form may leave the VLAN rows out: it reads a copy whose
        // VLAN-present byte is cleared, the record stays as it is.
        BYTE copy[MP_PORT_SETTINGS_BLOCK];
        // The buffer has the size of the longer block. For the V4 form only the first bytes are
        // set, and the rest must not be read.
        std::memcpy(copy, bytes, size);
        if (block.screenWithoutVlan) copy[9] = 0;
        if (v4)
            FillGridPortSettingsV4(copy, block.ownPort, m_pGrid, &m_nRow);
        else
            FillGridPortSettings(copy, block.ownPort, m_pGrid, &m_nRow, block.gatewayType);
        break;
    }
    case EthBlockKind::TestError:
        FillGridTestError(r, at, m_pGrid, &m_nRow, block.errorKind);
        break;
    }
}

EthCsvSink::EthCsvSink(const CMpRecordReader& record, HANDLE file, bool decimalComma)
    : EthSink(record), m_hFile(file), m_bDecimalComma(decimalComma) {}

// WriteCsvLine takes five texts at a time. Seven columns become a piece of five with indent 1 that
// leaves the line open, then a piece of two with indent 0 that ends it. Exactly five end the line
// at once, and an empty list still writes one line.
BOOL EthCsvSink::Line(const std::vector<CString>& columns) {
    if (!m_ok) return FALSE;
    size_t k = 0;
    int indent = 1;
    do {
        CString c[5];
        for (int i = 0; i < 5 && k < columns.size(); ++i, ++k)
            c[i] = columns[k];
        const BOOL last = k >= columns.size();
        if (!WriteCsvLine(indent, c[0], c[1], c[2], c[3], c[4], m_hFile, last)) return m_ok = FALSE;
        indent = 0;
    } while (k < columns.size());
    return TRUE;
}

void EthCsvSink::Rows(const EthRows& rows) {
    for (const EthRow& row : rows) {
        if (!WrittenToCsv(row.show)) continue;
        std::vector<CString> columns{row.label};
        for (const EthCell& cell : row.cells) {
            CString text = cell.text;
            // Only cells marked as decimal are changed, so dots in other texts, such as addresses,
            // survive. The change is made on a copy because the row is const.
            if (cell.decimal && m_bDecimalComma) text.Replace(u'.', u',');
            columns.push_back(text);
            columns.push_back(cell.unit);
        }
        Line(columns);
    }
}

// The CSV form reads the record directly, so the block's prefix and screenWithoutVlan settings
// have no effect here.
void EthCsvSink::Block(const EthBlock& block) {
    if (!WrittenToCsv(block.show) || !m_ok) return;
    const CMpRecordReader& r = m_record;
    const size_t at = block.offset;
    BOOL ok = TRUE;
    switch (block.kind) {
    case EthBlockKind::VlanSettings:
        ok = WriteCsvVlanSettings(r, at, m_hFile);
        break;
    case EthBlockKind::VlanTag:
        ok = ExportVlanRows(r, at, m_hFile);
        break;
    case EthBlockKind::Dhcpv6Basic:
        ok = WriteCsvDhcpv6Basic(r, at, m_hFile);
        break;
    case EthBlockKind::Dhcpv6Settings:
        ok = WriteCsvDhcpv6Settings(r, at, m_hFile);
        break;
    case EthBlockKind::BgpSettings:
        ok = WriteCsvBgpSettings(r, at, m_hFile);
        break;
    case EthBlockKind::PortSettings:
        ok = WriteCsvPortSettings(r, at, block.ownPort, m_hFile, block.gatewayType);
        break;
    case EthBlockKind::PortSettingsV4:
        ok = WriteCsvPortSettingsV4(r, at, block.ownPort, m_hFile);
        break;
    case EthBlockKind::TestError:
        ok = WriteCsvTestError(r, at, m_hFile, block.errorKind);
        break;
    }
    // The flag is only ever cleared, so a later success cannot hide an earlier failure.
    if (!ok) m_ok = FALSE;
}

// For "LACP" this writes "LACP;" and a line feed, without the leading separator that Line() asks
// for. The length counts characters, not bytes.
BOOL WriteEthCsvCaption(HANDLE file, const CString& caption) {
    const CString line = caption + u";\n";
    return WriteUtf16Le(file, line.GetString(), size_t(line.GetLength()));
}

// Puts the flag back beside the type number: type 447 from a big-endian record gives 33215, which
// differs from 447.
WORD EthStoredType(const CMpRecordReader& record) {
    return WORD(record.GetType() | (record.IsBigEndian() ? MP_TYPE_BIG_ENDIAN : 0));
}

// The colours take effect in the grid only; the CSV sink writes just the text.
EthCell EthVerdictCell(bool ok) {
    EthCell cell{ok ? u"OK" : u"FAIL"};
    cell.bkColor = ok ? RGB(0, 255, 0) : RGB(255, 0, 0);
    cell.textColor = ok ? RGB(0, 0, 0) : RGB(255, 255, 255);
    return cell;
}

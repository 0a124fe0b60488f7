/*
 * Gives the trace search its rows and texts by turning records into decoder output on demand. Row
 * 0 is the heading and row n is record n - 1, while decoded text is asked for by record number.
 * Both paths use the one m_raw buffer, so each call replaces the record of the one before. A
 * decoder that lacks the needed function gives no columns, headings or rows instead of a failed
 * call.
 */
#include "recordsearchtarget.h"

#include "decodertf.h"
#include "decodetext.h"

#include <cstring>

CRecordSearchTarget::CRecordSearchTarget(CDecodeDLL& decoder, CDecodeRecordSource& records, HWND window)
    : m_decoder(decoder), m_records(records), m_hWnd(window) {
    m_buffer.Reserve(4096);
}

int CRecordSearchTarget::RowCount() {
    return int(m_records.RecordCount()) + 1;
}

int CRecordSearchTarget::ColumnCount() {
    if (!m_decoder.m_pfnGetTabInfo) return 0;
    return m_decoder.m_pfnGetTabInfo(&m_byProtocol, 255, nullptr, 0);
}

CString CRecordSearchTarget::Heading(int column) {
    char text[256] = {};
    if (!m_decoder.m_pfnGetTabInfo || column < 0 || column >= ColumnCount()) return CString();
    m_decoder.m_pfnGetTabInfo(&m_byProtocol, column, text, int(sizeof text));
    return CString(qx::FromAnsi(text).c_str());
}

void CRecordSearchTarget::CellText(void* ctx, DWORD column, DWORD, DWORD, const char* text) {
    auto* self = static_cast<CRecordSearchTarget*>(ctx);
    // m_pCells is null outside RowTexts' call of the decoder; a column past the row's size is
    // dropped.
    if (!self || !self->m_pCells || !text || column >= self->m_pCells->size()) return;
    (*self->m_pCells)[column] = CString(qx::FromAnsi(text).c_str());
}

BOOL CRecordSearchTarget::ReadRow(int row) {
    return row >= 1 && m_records.ReadRecord(DWORD(row - 1), m_raw, sizeof m_raw);
}

BOOL CRecordSearchTarget::RowTexts(int row, std::vector<CString>& cells) {
    if (!m_decoder.m_pfnFillTraceTable || !ReadRow(row)) return FALSE;
    const auto* rec = reinterpret_cast<const _STRACE*>(m_raw);
    // At least two cells, since columns 0 and 1 are written below whatever count the decoder
    // gives.
    cells.assign(size_t(std::max(ColumnCount(), 2)), CString());
    DWORD segment = 0;
    tDecodeSettings settings{};
    settings.protocol = m_byProtocol;
    settings.swapDirection = DirectionFlagsFor(m_pDirections, m_nDirections, rec->dwDevId, true);
    settings.segmentFlag = &segment;
    m_pCells = &cells;
    m_decoder.m_pfnFillTraceTable(this, rec, nullptr, &CellText, &settings);
    m_pCells = nullptr;
    cells[0].Format(u"%d", row);
    const _STraceDevice* device = m_records.FindDevice(rec->dwDevId);
    // One byte longer than the field, so that a name filling it still ends in a zero.
    char name[STRACE_DEVICE_NAME_SIZE + 1] = {};
    if (device) std::memcpy(name, device->szName, STRACE_DEVICE_NAME_SIZE);
    cells[1] = CString(qx::FromAnsi(name).c_str());
    return TRUE;
}

BOOL CRecordSearchTarget::DecodedText(DWORD record, CString& text) {
    DecodeTextOptions options;
    options.mask = m_dwDecodeMask;
    options.protocol = m_byProtocol;
    options.directions = m_pDirections;
    options.directionCount = m_nDirections;
    if (DecodeSourceRecord(m_decoder, m_records, options, record, m_raw, m_buffer) != SourceDecode::Decoded)
        return FALSE;
    // Each byte one character of the same value, no separators.
    size_t length = 0;
    // The first pass sizes the buffer; the second must skip the same entries, or it would write
    // past it.
    ForEachDecodeEntry(m_buffer.m_pData, m_buffer.m_dwUsed, [&](const DecodeEntry& e) {
        if (!e.IsLineEnd()) length += e.length;
    });
    LPWSTR out = text.GetBuffer(int(length));
    ForEachDecodeEntry(m_buffer.m_pData, m_buffer.m_dwUsed, [&](const DecodeEntry& e) {
        if (e.IsLineEnd()) return;
        // Through unsigned char, byte 0xE9 becomes U+00E9; a signed char would give U+FFE9.
        for (size_t i = 0; i < e.length; ++i)
            *out++ = WCHAR(static_cast<unsigned char>(e.text[i]));
    });
    text.ReleaseBuffer(int(length));
    return TRUE;
}

BOOL CRecordSearchTarget::SelectRow(int row, int column) {
    if (row < 1 || row >= RowCount() || column < 0 || column >= ColumnCount()) return FALSE;
    m_nShown = row;
    return TRUE;
}

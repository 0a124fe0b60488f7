/*
 * Steps through the records of a trace in a modal window, decoding one at a time into a rich edit
 * control. Run turns grid rows into a record position and bounds before the dialog opens, since
 * its initialisation already reads them. The buttons move the position, adjust each other's state
 * and then have the record at the new position shown. One decode buffer is reused for all records.
 */
#include "decodedlg.h"

#include "decoderesource.h"

BEGIN_MESSAGE_MAP(CDecodeDlg, CDialog)
ON_BN_CLICKED(IDC_DECODE_PREVIOUS, OnPrevious)
ON_BN_CLICKED(IDC_DECODE_NEXT, OnNext)
ON_WM_SIZE()
END_MESSAGE_MAP()

CDecodeDlg::CDecodeDlg(CDecodeDLL& decoder, CDecodeRecordSource& records, CWnd* pParent)
    : CDialog(IDD_DECODE_WINDOW, pParent), m_decoder(decoder), m_records(records) {
    ZodovMDIDecodeResourcesLinked();
    m_buffer.Reserve(4096);
}

// With currentRow 5, one fixed row and 11 rows, the position is record 4 and the bounds are 1 and
// 9. The directions are not copied, so they must outlive the modal loop.
int CDecodeDlg::Run(int currentRow, int fixedRows, int rowCount, BYTE protocol,
                    const TraceDirEntry* directions, size_t directionCount) {
    m_nPosition = currentRow - fixedRows;
    m_nLower = fixedRows;
    m_nUpper = rowCount - fixedRows - 1;
    m_byProtocol = protocol;
    m_pDirections = directions;
    m_nDirections = directionCount;
    return int(DoModal());
}

void CDecodeDlg::EnableButton(int id, BOOL enable) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
}

BOOL CDecodeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The bounds are grid rows, the position a record: with one fixed row
    // Previous is off exactly at the first record and Next at the last.
    EnableButton(IDC_DECODE_PREVIOUS, m_nPosition >= m_nLower);
    EnableButton(IDC_DECODE_NEXT, m_nPosition < m_nUpper);
    ShowPosition();
    CRect client;
    GetClientRect(&client);
    // Lays the controls out for the size the window opens with, without waiting for the user to
    // resize it.
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    return TRUE;
}

void CDecodeDlg::OnPrevious() {
    EnableButton(IDC_DECODE_NEXT, TRUE);
    --m_nPosition;
    // The position may go one below m_nLower: with one fixed row that is record 0, the first one.
    if (m_nPosition < m_nLower) EnableButton(IDC_DECODE_PREVIOUS, FALSE);
    ShowPosition();
}

void CDecodeDlg::OnNext() {
    EnableButton(IDC_DECODE_PREVIOUS, TRUE);
    ++m_nPosition;
    if (m_nPosition >= m_nUpper) EnableButton(IDC_DECODE_NEXT, FALSE);
    ShowPosition();
}

void CDecodeDlg::ShowPosition() {
    // The busy flag turns away a nested call, which would overwrite m_buffer while the outer call
    // still uses it.
    if (m_bBusy || m_nPosition < 0) return;
    alignas(4) BYTE raw[STRACE_BUFFER_SIZE];
    DecodeTextOptions options;
    options.mask = kMask;
    options.protocol = m_byProtocol;
    options.directions = m_pDirections;
    options.directionCount = m_nDirections;
    m_bBusy = TRUE;
    if (DecodeSourceRecord(m_decoder, m_records, options, DWORD(m_nPosition), raw, m_buffer) ==
        SourceDecode::Decoded) {
        StreamDecodeRtf(::GetDlgItem(m_hWnd, IDC_DECODE_TEXT), m_buffer.m_pData, m_buffer.m_dwUsed);
        // Set only after a successful decoding, so it can lag behind m_nPosition when a record is
        // skipped.
        m_nShown = m_nPosition;
    }
    m_bBusy = FALSE;
}

void CDecodeDlg::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    CWnd* text = GetDlgItem(IDC_DECODE_TEXT);
    CWnd* first = GetDlgItem(IDOK);
    // A size message can come before the controls exist.
    if (!text || !first) return;
    CRect button;
    first->GetWindowRect(&button);
    const int w = button.Width(), h = button.Height();
    const int width = cx - 14;
    // Below this width the gaps between the buttons would shrink under 7 pixels, so the old layout
    // stays.
    if (width < 3 * w + 14) return;
    const int ids[] = {IDOK, IDC_DECODE_PREVIOUS, IDC_DECODE_NEXT};
    // Spreads the buttons from the left to the right margin: with cx 400 and w 75 they start at 7,
    // 162 and 318, the last ending at 393.
    for (int i = 0; i < 3; ++i)
        if (CWnd* b = GetDlgItem(ids[i])) b->MoveWindow(7 + i * (width - w) / 2, cy - 7 - h, w, h);
    text->MoveWindow(7, 7, cx - 14, cy - h - 24);
}

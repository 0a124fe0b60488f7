// CDecodeDlg: the decode window. Shows the full decoding of one record of a
// trace in a rich edit control and steps to the previous or next record
// (every record, whatever the table's filter hides).
#pragma once

#include "decodedisplay.h"

struct TraceDirEntry;

class CDecodeDlg : public CDialog {
public:
    // Text, header lines, layer 2 and layer 3 with the elements: fixed, the
    // decode pane's category menu does not apply.
    static constexpr DWORD kMask = DCAT_TEXT | DCAT_HEADER | DCAT_L2 | DCAT_L3 | DCAT_IE;

    CDecodeDlg(CDecodeDLL& decoder, CDecodeRecordSource& records, CWnd* pParent = nullptr);

    // Position = currentRow - fixedRows, bounds fixedRows and rowCount -
    // fixedRows - 1; decodes as the trace window does (its protocol and the
    // direction flags of the record's source). The dialog's result.
    int Run(int currentRow, int fixedRows, int rowCount, BYTE protocol,
            const TraceDirEntry* directions = nullptr, size_t directionCount = 0);

    int Position() const { return m_nPosition; }
    // The record shown last (-1 none).
    int ShownRecord() const { return m_nShown; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPrevious();
    afx_msg void OnNext();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // Decodes and shows the record at the position; a record that cannot be
    // read, or whose device is unknown, leaves the text as it was.
    void ShowPosition();
    void EnableButton(int id, BOOL enable);

    CDecodeDLL& m_decoder;
    CDecodeRecordSource& m_records;
    int m_nPosition = 0;
    int m_nLower = 0;
    int m_nUpper = 0;
    BYTE m_byProtocol = 0;
    const TraceDirEntry* m_pDirections = nullptr;
    size_t m_nDirections = 0;
    CDecodeBuffer m_buffer;
    BOOL m_bBusy = FALSE;
    int m_nShown = -1;
};

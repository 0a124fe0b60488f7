// CMPInfo: the "Notes" page of the notes records (type 170: text field at
// record offset 4; type 264: at record offset 6). The field holds 5120
// bytes of ANSI text, zero-terminated; the page edits it in place, and the
// protocol's CSV export writes it as one line.
#pragma once

#include "mdlgview.h"
#include "mptypes.h"

#pragma GCC visibility push(default)

class CMPInfo : public CMDlgView {
public:
    enum { IDD = 7250 };
    static constexpr int kFieldBytes = 5120;
    static constexpr int kMaxChars = kFieldBytes - 1;

    explicit CMPInfo(CWnd* pParent = nullptr);

    // The text field of a notes record and the bytes of it the record holds
    // (at most kFieldBytes); null for other records.
    static BYTE* TextField(tagMpRecord* record, int* available);
    // The note as the field holds it: up to the first zero byte.
    static CString NoteText(const BYTE* field, int available);

    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
    static BOOL WriteCsvNotes(const CString& note, HANDLE file);

    CString m_strNote;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnChangeNotes();
    DECLARE_MESSAGE_MAP()

private:
    // The record's text field when it holds all kFieldBytes, else null: a
    // shorter record is shown but not written.
    BYTE* m_pText = nullptr;
};

#pragma GCC visibility pop

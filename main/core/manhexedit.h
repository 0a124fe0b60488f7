// CManHexEdit: the octets of a D-channel frame typed in hex, with its
// direction; builds the trace record the decode pane shows.
#pragma once

#include "strace.h"

#include <afxwin.h>

#include <vector>

class CManHexEdit : public CDialog {
public:
    // A record holds 2048 data bytes: byte 0 and at most 2047 octets.
    static constexpr size_t kMaxOctets = STRACE_MAX_DATA - 1;

    explicit CManHexEdit(CWnd* pParent = nullptr);

    // Groups of two hex digits, each followed by a blank, a comma, a
    // semicolon or the end of the text; not empty, at most kMaxOctets groups.
    static BOOL IsValidText(const CString& text);
    // The octets of a valid text.
    static std::vector<BYTE> ParseOctets(const CString& text);

    // Fills the record (device 0, number 0xFFFFFFFF, no time, the direction
    // as type, byte 0 zero, then the octets); its wLen, 0 for a null record.
    WORD BuildRecord(_STRACE* record) const;

    CString m_strText;
    BYTE m_byDirection = 0; // 0x60 network to user, 0x50 user to network, 0 none

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnTextChanged();
    afx_msg void OnNetworkToUser();
    afx_msg void OnUserToNetwork();
    DECLARE_MESSAGE_MAP()

private:
    void Validate();
};

// CProtBar: the protocol bar, a tool bar holding the decode protocol's combo
// box in its first button's place, a gap and the segmented-messages button.
#pragma once

#include <afxext.h>

class CProtBar : public CToolBar {
public:
    static constexpr int kComboWidth = 175;
    static constexpr int kGapWidth = 12;

    // Creates the bar with its buttons, the combo box and its entries (item
    // data 0: ISDN D channel, 1: V5 C channel); the first entry selected.
    BOOL CreateBar(CWnd* pParent, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID);

    // The entry whose item data is proto becomes the selection; FALSE when
    // there is none.
    BOOL SelectProtocol(BYTE proto);
    // The item data of the selected entry (0 when none is selected).
    BYTE GetProtocol() const;

    CComboBox m_combo;

private:
    CFont m_font;
};

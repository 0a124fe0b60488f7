// Profile-name pages and the one-number saves that other families share.
//
// A profile name is a blank-padded 8-bit text at block offset 7, 15 or 24
// bytes, shown in row 1 "Profile name:" with trailing blanks removed. The
// 24-character page (CVLProfileName2) reports a cut in a "Please note" box,
// the 15-character one (CVLProfileName) in the editor's box; other profile
// kinds with the same layout derive from them.
#pragma once

#include "fillsavepage.h"
#include "gridrows.h"

// The grid of a profile-name page: the header and row 1.
void HcfgFillProfileName(CGridCtrl& grid, HcfgBytes block, int width);
// Row 1 cut to width characters over width blanks at offset 7.
void HcfgSaveProfileName(CGridCtrl& grid, HcfgBytes block, int width);

// Row 1's leading integer: low 16 bits to the u16 at block offset 7, or
// low 8 bits to the byte at block offset 4. No range check: callers clamp
// first.
void HcfgSaveOneNumberU16(CGridCtrl& grid, HcfgBytes block);
void HcfgSaveOneNumberU8(CGridCtrl& grid, HcfgBytes block);

class CHcfgProfileNamePage : public CHcfgFillSavePage {
public:
    // The length rule on row 1, whichever cell was edited, then SaveGrid.
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;

protected:
    CHcfgProfileNamePage(CWnd* pParent, int width, bool bNoted);

    int m_nWidth;
    bool m_bNoted;
};

// The 24-character name (its "Please note" box).
class CVLProfileName2 : public CHcfgProfileNamePage {
public:
    explicit CVLProfileName2(CWnd* pParent) : CHcfgProfileNamePage(pParent, 24, true) {}
};

// The 15-character name (the editor's box).
class CVLProfileName : public CHcfgProfileNamePage {
public:
    explicit CVLProfileName(CWnd* pParent) : CHcfgProfileNamePage(pParent, 15, false) {}
};

// What the per-tone pages share: the tone grid in column pairs, the tone
// and frequency readouts, the tone cursor moved by a click on the graph or
// by a grid cell, and the graph repainted with the page.
#pragma once

#include "mdlgview.h"
#include "mptypes.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CADSLGraphic;

class CAdslTonePage : public CMDlgView {
public:
    CAdslTonePage(UINT templateId, int gridId, int graphId, int pairs, CWnd* pParent);

    CSpreadSheet m_Grid;
    CString m_strKHz, m_strTone;
    CRect m_rcHit;
    BOOL m_bTone512 = FALSE;

    // The record's column of the CSV tone table, for every per-tone page.
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    int ToneCount() const { return m_bTone512 ? 512 : 256; }
    // Readouts, graph cursor and the tone's grid cell; false outside 1 to n.
    bool ShowTone(int tone, bool focusCell);

protected:
    virtual CADSLGraphic& Graph() = 0;
    // Moves the graph's cursor (the line graphs mark their own points).
    virtual void MoveGraphCursor(UINT tone);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Lays the grid out (row heights, widths, scroll bars) after a fill.
    void LayOutGrid();
    // The hit rectangle: the graph window in its own client coordinates.
    void TakeHitRect();

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    int m_nGridId, m_nGraphId, m_nPairs;
};

#pragma GCC visibility pop

// CChildFrame: the MDI child frame of one trace. It binds its own copy of
// the decoder, remembers the decode protocol chosen for this trace, stores
// and restores its placement per window set, routes the keys that concern
// every table pane, and keeps the record selection and the direction table
// the trace-wide commands work on.
#pragma once

#include "binders.h"
#include "regstorage.h"
#include "splittraceview.h"

#include <afxtempl.h>
#include <afxwin.h>

#include <array>
#include <vector>

// One entry of the direction table the change-direction dialog edits.
struct TraceDirEntry {
    static constexpr DWORD kEmptyId = 0xFFFFFFFE;
    DWORD dwDeviceId = kEmptyId;
    WCHAR szName[128] = {}; // "device \ line"
    DWORD dwFlags = 0;
};

// What the direction table is filled from: a device's id and its ANSI names.
struct TraceDirSource {
    DWORD dwDeviceId;
    const char* pszDevice;
    const char* pszLine;
};

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)

public:
    static constexpr int kDirectionEntries = 64;
    static constexpr UINT kPlacementSize = sizeof(WINDOWPLACEMENT);

    CChildFrame();
    ~CChildFrame() override;

    // The placement of window set nSet; nothing while hidden (FALSE).
    BOOL LoadLayout(int nSet);
    // Stores the placement of window set nSet; only the active child (FALSE
    // otherwise).
    BOOL SaveLayout(int nSet);
    // Sends the message to every view of this frame's document that lies in
    // this frame (and, with pClass, is of that class).
    void BroadcastToViews(const MSG& msg, CRuntimeClass* pClass);

    // Adds a record number to the selection list, kept ascending without
    // duplicates.
    void AddToSelection(DWORD dwRecord);
    std::vector<DWORD> Selection() const;
    void ClearSelection() { m_selection.RemoveAll(); }
    // Exports the decodings of the records (1-based) to a text file the
    // user names, at the decode pane's depth; FALSE without a decode pane
    // or when cancelled.
    BOOL ExportRecords(const std::vector<DWORD>& records);

    // Resets all entries, then fills entry k from device k (names from ANSI
    // with the thread's code page).
    void FillDirectionTable(const std::vector<TraceDirSource>& devices);
    const std::array<TraceDirEntry, kDirectionEntries>& DirectionTable() const { return m_directions; }

    // The direction flags of a device in the direction table (bytes 0, 1
    // and 3 of the id), else 0.
    DWORD DirectionFlags(DEVICE_ID id) const;

    // A trace table view's selection changed to record (from 1; -1 none):
    // the decode pane shows it. Only the active table view (or the first
    // one while another pane is active) is followed.
    BOOL OnSelectRecord(CView* pView, int nColumn, int nRecord, BOOL bDecode);
    CSplitTraceView& SplitView() { return m_wndSplit; }
    // The trace's decode protocol: the tables take its columns and decode
    // their rows anew, and the decode pane decodes its record again, at once.
    void SetProtocol(BYTE proto);

    // Whether a record's time stamp can place the graph cursor.
    static BOOL IsGraphCursorDate(int nYear, int nMonth, int nDay);

    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameMenu(BOOL bActive, CWnd* pActivateWnd, HMENU hMenuAlt) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CDecodeDLL* m_pDecoder = nullptr;
    CRegStorage m_reg;
    BYTE m_byProtocol = 0;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    afx_msg LRESULT OnSaveChildLayout(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLoadChildLayout(WPARAM wParam, LPARAM lParam);
    afx_msg void OnExportTraceData();
    // The change-direction dialog on the direction table (changetracedir.cpp).
    afx_msg void OnChangeDirection();
    afx_msg void OnUpdateCanResize(CCmdUI* pCmdUI);
    afx_msg void OnConnect();
    afx_msg void OnUpdateConnect(CCmdUI* pCmdUI);
    afx_msg void OnEditCopy();
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnEnlargeDecode();
    afx_msg void OnEnlargeTrace();
    afx_msg void OnTraceAndDecode();
    afx_msg void OnSwitchPane();
    afx_msg void OnSplitTable();
    afx_msg void OnUpdateSplitTable(CCmdUI* pCmdUI);
    afx_msg void OnSegmentedMessages();
    afx_msg void OnUpdateSegmentedMessages(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // The active view when it is a trace table view of this frame.
    CView* ActiveTableView();
    // The decode pane's menu follows the panes' layout.
    void PaneMenuFollowsLayout();
    CSplitTraceView m_wndSplit;
    CList<DWORD, DWORD> m_selection{10};
    std::array<TraceDirEntry, kDirectionEntries> m_directions{};
};

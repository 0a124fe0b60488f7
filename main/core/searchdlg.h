// CTraceSearch: the modeless search dialog of the trace windows. It finds
// the next or previous row whose cells or decoded text hold a text, or that
// passes a filter loaded from a file or defined in the filter editor. A long
// text search runs in slices; "&Fermer" or Escape stops it where it is.
#pragma once

#include "tablesearch.h"

#include <afxcmn.h>
#include <afxwin.h>

#include <memory>

class CRegStorage;

class CTraceSearch : public CDialog {
public:
    static constexpr int kHistory = 8;

    // history: where "Search\SearchStr0..7" live (the main frame's storage).
    explicit CTraceSearch(CRegStorage* history = nullptr);
    ~CTraceSearch() override;
    BOOL Create(CWnd* pParent);

    // Prepares the dialog for a trace window; FALSE without one.
    BOOL SetTarget(CTraceSearchTarget* target);
    // Selects the first history entry, sets the target and shows the dialog.
    BOOL Open(CTraceSearchTarget* target);
    CTraceSearchTarget* Target() const { return m_pTarget; }
    // The record and trace number of the current selection (kept; nothing
    // depends on them).
    void SetCurrentRecord(DWORD record, int traceNumber) {
        m_dwRecord = record;
        m_nTraceNumber = traceNumber;
    }
    BOOL IsSearching() const { return m_bSearching; }

    // The folder the "..." dialog starts in.
    CString m_strFilterFolder;
    // The filter file name ("defined" for one made in the editor).
    CString m_strFilterName;

    // The searches themselves (the buttons call them).
    void TextSearch(BOOL forward);
    void FilterSearch(BOOL forward);
    // Hides the dialog after storing the history; stops a running search.
    void CloseSearch();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    afx_msg void OnNext();
    afx_msg void OnPrevious();
    afx_msg void OnClose();
    afx_msg void OnFilterMode();
    afx_msg void OnOneColumn();
    afx_msg void OnRows();
    afx_msg void OnKeepChecked();
    afx_msg void OnOptions();
    afx_msg void OnNewFilter();
    afx_msg void OnOpenFilter();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateFilterMode();
    void PlaceBelowBars();
    void ReadHistory();
    void WriteHistory();
    void AddToHistory(const CString& text);
    void ResetRowRanges();
    int ReadNumber(int id) const;
    BOOL Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
    void Enable(int id, BOOL enable);
    BOOL IsEnabled(int id) const;
    LRESULT Combo(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Handles queued messages between slices; false when the search is to stop.
    bool Yield(int shownRow);

    CRegStorage* m_pHistory;
    CTraceSearchTarget* m_pTarget = nullptr;
    DWORD m_dwFilterWord = 0;
    BOOL m_bSavedOneColumn = FALSE;
    BOOL m_bSavedDecoded = TRUE;
    static BOOL s_bOptionsShown;
    CSpinButtonCtrl m_spinFrom;
    CSpinButtonCtrl m_spinTo;
    BOOL m_bSearching = FALSE;
    BOOL m_bStop = FALSE;
    BOOL m_bPlaced = FALSE;
    DWORD m_dwRecord = 0;
    int m_nTraceNumber = 0;
};

// Editable drop-down combo boxes that remember what was chosen: at most ten
// entries, never two equal ones, completion while typing, and a file or
// folder dropped from the shell (a symbolic link stands for its target).
// CExDropComboBox keeps the history under HKEY_LOCAL_MACHINE and tells an
// owner window when an entry is chosen: the notify message with the
// entry's text (wide, valid during the call) and its index.
// A path history shows its paths with "/" and takes typed ones with either
// separator; what it stores and hands out keeps the layer's "\".
#pragma once

#include <afxwin.h>

class CDropComboBox : public CComboBox {
public:
    CDropComboBox() = default;

    // The operations below take and give texts in the stored form; the list
    // and the edit hold the shown form (ShownText), into which every string
    // added is turned.

    // The text first, then the old entries that differ from it (case
    // sensitive), as many as the maximum allows.
    void AddToHistory(const CString& text);
    // Case-insensitive exact search over the whole list; -1 when none.
    int FindExact(const CString& text) const;
    // The selected entry's text, or empty with none selected.
    CString GetSelectedText() const;
    // The same with its index; with none selected the index is 0 and the
    // text is left as it was.
    void GetSelectedText(CString& text, int& index) const;
    // What a drop of this name does: a folder (when folders are accepted) or
    // a regular file (when files are) becomes the text, caret at its end.
    void DropName(CString name);

    // A stored text as the combo shows it, and a shown or typed text as it
    // is stored; plain text is both.
    virtual CString ShownText(const CString& stored) const { return stored; }
    virtual CString StoredText(const CString& shown) const { return shown; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    int m_nMaxEntries = 10;
    BOOL m_bAutoComplete = TRUE;
    BOOL m_bAcceptFiles = TRUE;
    BOOL m_bAcceptFolders = TRUE;

protected:
    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnEditUpdate();
    afx_msg LRESULT OnAddString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInsertString(WPARAM wParam, LPARAM lParam);
    LRESULT AddOrInsert(UINT message, WPARAM wParam, LPARAM lParam);
    void FitDroppedWidth();
    DECLARE_MESSAGE_MAP()
};

class CExDropComboBox : public CDropComboBox {
public:
    // The history under HKEY_LOCAL_MACHINE\subkey: "<base>(number entries)",
    // "<base>_<i>" newest first, "<base>(selection)". FALSE when the key or
    // the count cannot be read or written; entries of another type, longer
    // than 259 characters or refused by IsValidEntry are skipped.
    BOOL LoadHistory(LPCWSTR pszSubKey, LPCWSTR pszBaseName);
    BOOL SaveHistory(LPCWSTR pszSubKey, LPCWSTR pszBaseName);

    virtual BOOL IsValidEntry(const CString& text) = 0;
    virtual BOOL OnDropDown() = 0;

    UINT m_nNotifyMessage = 0;
    CWnd* m_pNotifyWnd = nullptr;

protected:
    afx_msg BOOL OnDropDownReflect();
    afx_msg BOOL OnSelChangeReflect();
    // Sends the notify message for the selected entry; beeps without owner
    // or selection.
    void NotifyOwner();
    DECLARE_MESSAGE_MAP()
};

class CFileDropComboBox : public CExDropComboBox {
public:
    BOOL IsValidEntry(const CString& text) override;
    BOOL OnDropDown() override;
    // With a trailing backslash: when that path exists it becomes the first
    // entry, is selected and the owner is told.
    void SetHistoryPath(CString path);
    // The folder the box shows (its edit) when that folder exists, else the
    // selected entry: where a folder browser opened from it starts.
    CString ShownFolder() const;
    // Paths are shown with "/" and stored with "\".
    CString ShownText(const CString& stored) const override;
    CString StoredText(const CString& shown) const override;
};

class CStringDropComboBox : public CExDropComboBox {
public:
    BOOL IsValidEntry(const CString&) override { return TRUE; }
    BOOL OnDropDown() override { return TRUE; }
};

// Appends a backslash unless the text ends with one.
void AppendBackslash(CString& path);

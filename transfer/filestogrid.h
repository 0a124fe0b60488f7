// CFilesToGrid: the configuration files of one folder in a grid, one row a
// file with its name and the time of its last change; it keeps the folder
// so that the selected row gives a full path.
//
//   grid.SubclassDlgItem(IDC_FILES, this);
//   grid.InitGrid();
//   grid.ListFiles(u"C:\\Cfg\\", u"*.hcn", u"");
//   CString path;
//   if (grid.GetSelectedPath(path)) ...
#pragma once

#include "grid/GridCtrl.h"

#include <vector>

class CFilesToGrid : public CGridCtrl {
public:
    // Sets the grid up once, after its window exists.
    void InitGrid();
    // Rebuilds the rows from the folder (ending in a separator). A name to
    // select is shown first and selected, also when no such file exists.
    BOOL ListFiles(const CString& directory, const CString& pattern, const CString& selectName);
    // The full path of the selected row; FALSE when none or its name is empty.
    BOOL GetSelectedPath(CString& path) const;
    // Selects the row whose full path equals the path exactly (case too).
    BOOL SelectPath(const CString& path);
    // The regular, readable files of the folder matching the pattern, in
    // the order the search finds them, with their last-change times when
    // asked; FALSE when none.
    BOOL ScanFiles(const CString& directory, const CString& pattern, std::vector<CString>& paths,
                   std::vector<CString>& names, std::vector<FILETIME>* times = nullptr);
    // "yyyy/mm/dd  hh:mm:ss" of the file's last change in local time; empty
    // when the file cannot be looked at.
    static CString FormatFileTime(const CString& path);
    static CString FormatFileTime(const FILETIME& lastWrite);

    // Row heights from the client height: rows fill it as evenly as whole
    // pixels allow; what is left is taken off the window, half at the top
    // and half at the bottom. Returns the row height and that margin.
    static void FitRows(int clientHeight, int rowHeight, int& fittedRow, int& margin);

    const CString& GetDirectory() const { return m_strDirectory; }

protected:
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    void SelectRow(int row);

    CString m_strDirectory;
    CString m_strPattern;
    CString m_strSelectName;
};

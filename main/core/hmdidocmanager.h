// CHMDIDocManager: the document manager whose save dialog starts each file
// type in its own directory and remembers the last one chosen.
#pragma once

#include <afxdlgs.h>
#include <afxwin.h>

class CHMDIDocManager : public CDocManager {
public:
    BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate) override;

    // Remembered directories of measurement-protocol, configuration and
    // trace files (empty at start).
    CString m_strHmpDir, m_strHcnDir, m_strQtfDir;
};

// One row of the program's file-type table.
struct FileTypeRow {
    UINT nFilterId;
    CString* pAppDirectory;  // the application's directory of the row, or null
    CString* pRememberedDir; // the manager's, or null
};

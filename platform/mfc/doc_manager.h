// CDocManager: the application's document templates, File New and Open, and
// the file name prompt.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/doc_template.h"

class CDocManager : public CObject {
    DECLARE_DYNAMIC(CDocManager)

public:
    CDocManager();
    ~CDocManager() override; // deletes the templates it holds (m_bAutoDelete)

    // The manager owns the template from now on, whoever made it (a
    // template made by a library belongs to the host's manager).
    virtual void AddDocTemplate(CDocTemplate* pTemplate);
    virtual POSITION GetFirstDocTemplatePosition() const;
    virtual CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual int GetOpenDocumentCount();
    virtual void RegisterShellFileTypes(BOOL bCompat);
    virtual void UnregisterShellFileTypes();

    // Asks for a file name with the file dialog: bOpenFileDialog for Open,
    // else Save As; pTemplate limits the filter to its type (else all).
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    // The document open on that path, or opened with the template that
    // fits best; null when none could.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    // File New: the only template, else the one the user chooses.
    virtual void OnFileNew();
    virtual void OnFileOpen();

    CPtrList m_templateList;
};

#pragma GCC visibility pop

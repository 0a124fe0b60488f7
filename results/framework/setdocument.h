// CSetDocument: the base of every result document. The host reaches a result
// document only through these virtual operations; the result viewer's
// documents override them.
#pragma once

#include <afxwin.h>

class CHmp5;

class CSetDocument : public CDocument {
public:
    // TRUE while the document's protocol is not yet complete.
    virtual BOOL AcceptsBlock(DWORD /*devId*/, const BYTE* /*block*/) { return FALSE; }
    // Adds one received transfer block; 2 when the protocol is complete.
    virtual int ReceiveBlock(DWORD /*devId*/, const BYTE* /*block*/, int /*mode*/) { return 0; }
    virtual BOOL PrintContainer(CHmp5* /*container*/) { return FALSE; }
    // Mode 0 asks for the file, 1 the automatic name, 2 the document's path
    // with ".csv", any other `path` as passed.
    virtual void ExportCsv(BYTE /*mode*/, LPCTSTR /*path*/) {}
    // The save directory, a backslash, the protocol's name and the extension.
    virtual CString GetAutoSaveName(LPCTSTR /*extension*/) { return CString(); }
};

// CSetDocument: the base of every result document, and the window messages
// between the host and the result views. The host reaches a result document
// only through these virtual operations, in this slot order, and knows result
// documents by their template (run-time class objects exist per module).
#pragma once

#include <afxwin.h>

class CHmp5;

// Sent to the active result view: wParam points to an HINSTANCE that receives
// the viewer's resource handle; the answer is the id of the view's toolbar.
constexpr UINT WM_MP_GET_TOOLBAR = 1050;
// Sent to a result view when its frame's menu is updated (answer: the view's
// menu handle), then to the host's main window with that menu in wParam.
constexpr UINT WM_MP_VIEW_ACTIVATED = 1051;
// The host's name of the same message.
constexpr UINT WM_VIEW_MENU = WM_MP_VIEW_ACTIVATED;
// Sent to a result view before its document is stored: the view writes its
// edited header fields into the protocol.
constexpr UINT WM_MP_COMMIT = 1055;

class CSetDocument : public CDocument {
public:
    // Four lines the host writes before the first frame: the installer
    // address of a received protocol.
    CString m_astrInstaller[4];

    // TRUE while the document's protocol is not yet complete.
    virtual BOOL AcceptsBlock(DWORD /*devId*/, const BYTE* /*frame*/) { return FALSE; }
    // Adds one received frame: 0 not taken, 1 taken, 2 protocol complete.
    virtual int ReceiveBlock(DWORD /*devId*/, const BYTE* /*frame*/, int /*mode*/) { return 0; }
    // The save directory, a backslash, the protocol's name and the extension.
    virtual CString GetAutoSaveName(CString extension) { return u"-" + extension; }
    virtual BOOL PrintContainer(CHmp5* /*container*/) { return FALSE; }
    // Mode 0 asks for the file, 1 the automatic name, 2 the document's path
    // with ".csv", any other `path` as passed.
    virtual void ExportCsv(BYTE /*mode*/, CString /*path*/) {}
    // The protocol under way from that tester will not be completed (its
    // download failed): the document takes no more blocks. TRUE when it was
    // receiving one from that tester.
    virtual BOOL EndTransfer(DWORD /*devId*/) { return FALSE; }

    // Whether EndTransfer ended the document's protocol.
    BOOL IsTransferEnded() const { return m_bTransferEnded; }

protected:
    BOOL m_bTransferEnded = FALSE;
};

// CMeasProtDoc: a result document. It holds one protocol, read from a file
// (a .hmp container or an older fixed-layout protocol) or received from a
// tester frame by frame, and saves, auto-saves and exports it.
#pragma once

#include "mpfilefault.h"
#include "setdocument.h"

#pragma GCC visibility push(default)

class CMeasureProtocol;
class CMeasProtView;

// The device id of "no tester yet".
constexpr DWORD MP_NO_DEVICE = 0xFFFFFFFE;

class CMeasProtDoc : public CSetDocument {
    DECLARE_DYNCREATE(CMeasProtDoc)

public:
    CMeasProtDoc() = default;
    ~CMeasProtDoc() override;

    BOOL AcceptsBlock(DWORD devId, const BYTE* frame) override;
    int ReceiveBlock(DWORD devId, const BYTE* frame, int mode) override;
    CString GetAutoSaveName(CString extension) override;
    BOOL PrintContainer(CHmp5* container) override;
    void ExportCsv(BYTE mode, CString path) override;
    BOOL EndTransfer(DWORD devId) override;

    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    void Serialize(CArchive& ar) override;
    // Waits while a command of one of its views runs (whose print, export
    // or other dialog may be up): the close is done when the last ends.
    void OnCloseDocument() override;

    // A command of one of its views begins and ends; true when a close
    // waits for it to end, to be done from outside the command.
    void BeginCommand() { ++m_nCommands; }
    bool EndCommand() { return --m_nCommands == 0 && m_bCloseWaits; }
    bool CloseWaits() const { return m_bCloseWaits; }

    // The protocol file name from a tester's text: separators, control
    // characters and ".." go, trailing blanks too; "AutoSave" when nothing
    // is left.
    static CString PlainProtocolName(const CString& text);

    CMeasureProtocol* m_pProtocol = nullptr;
    CHmp5* m_pContainer = nullptr;
    int m_nRecvKind = 0;
    DWORD m_dwDeviceId = MP_NO_DEVICE;

private:
    bool IsComplete() const;
    // The frame's data is offered to the part that takes this transfer.
    int TakeFrame(BYTE kind, const BYTE* data, int length);
    void StartTransfer(const BYTE* data, int length);
    CMeasProtView* FirstResultView() const;
    // The automatic save name (".hmp") when no file has it; otherwise the
    // first "name(n).hmp" that is free, with its ".csv" free too when
    // withCsv is set.
    CString FreeAutoSaveName(bool withCsv);
    // The automatic save of a downloaded protocol under a free name, with
    // its CSV export beside it when withCsv is set.
    void SaveDownloaded(bool withCsv);
    void LoadImage(const BYTE* data, size_t size, const CString& path);

    // What the last load found wrong with its file; a file that is not read
    // at all (no bytes) stays "empty".
    MpFileCheck m_loadCheck;
    // Its protocol was read from a file: it takes no received blocks.
    bool m_bReadFromFile = false;
    // Commands of its views under way, and a close that waits for them.
    int m_nCommands = 0;
    bool m_bCloseWaits = false;
};

#pragma GCC visibility pop

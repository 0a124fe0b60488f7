// The application of Zodov_on_PC: the whole program runs in InitInstance,
// from the port choice to the closed main window.
#pragma once

#include <afxwin.h>

class CZodovComm;

// The program's settings key under HKEY_LOCAL_MACHINE.
#define ZODOV_REMOTE_KEY u"SOFTWARE\\Tarvo GmbH Vornel\\ZodovRemote\\1.0.0"

class CHxctrlApp : public CWinApp {
public:
    CHxctrlApp();

    // Chooses the port, opens the link, runs the main window and stores the
    // port; FALSE always (the program ends).
    BOOL InitInstance() override;
    // Reads (save FALSE: 1 when missing or not a DWORD) or writes the
    // "ComPort" value; FALSE when the key cannot be opened or the write fails.
    BOOL LoadSavePort(BOOL save);

    int m_nComPort = 0;

protected:
    // Runs the main window on the open link until it closes.
    virtual void RunMainWindow(CZodovComm& link);
};

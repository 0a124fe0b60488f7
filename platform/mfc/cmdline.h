// CCommandLineInfo: what the command line asks the program to do, as
// CWinApp::ParseCommandLine reads it and ProcessShellCommand carries it out.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/cstring.h"
#include "mfc/object.h"

class CCommandLineInfo : public CObject {
public:
    CCommandLineInfo();
    ~CCommandLineInfo() override;

    // One argument: bFlag when it started with '-' or '/' (then without that
    // character); bLast for the last one. Flags this class does not know are
    // ignored: a program takes its own switches in its override.
    virtual void ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash;
    BOOL m_bRunEmbedded;
    BOOL m_bRunAutomated;
    enum {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing = -1
    } m_nShellCommand;
    CString m_strFileName;    // FileOpen, FilePrint, FilePrintTo
    CString m_strPrinterName; // FilePrintTo
    CString m_strDriverName;
    CString m_strPortName;

protected:
    void ParseParamFlag(const TCHAR* pszParam);
    void ParseParamNotFlag(const TCHAR* pszParam);
    void ParseLast(BOOL bLast);
};

#pragma GCC visibility pop

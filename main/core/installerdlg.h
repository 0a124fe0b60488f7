// CAInstallerDlg: edits the four lines of the installer's address that the
// program prints on measurement protocols. The lines are kept under the
// settings key's subkey "Installer" as "Installer0" to "Installer3".
#pragma once

#include "regstorage.h"

#include <afxwin.h>

constexpr int kInstallerLines = 4;

class CAInstallerDlg : public CDialog {
public:
    explicit CAInstallerDlg(CWnd* pParent = nullptr);

    CString m_strLine[kInstallerLines];

    // Writes the lines to the subkey "Installer"; an empty line is stored
    // as "-". FALSE when the key cannot be opened.
    static BOOL StoreLines(CRegStorage& reg, const CString (&lines)[kInstallerLines]);
    // Reads the lines back ("-" is an empty line); the number found.
    static int ReadLines(CRegStorage& reg, CString (&lines)[kInstallerLines]);

    // The right to ask for the address when none is stored, one program
    // instance of the user's settings at a time: an instance started while
    // another asks does not ask as well. Held for the object's life.
    class AskingTurn {
    public:
        AskingTurn();
        ~AskingTurn();
        AskingTurn(const AskingTurn&) = delete;
        AskingTurn& operator=(const AskingTurn&) = delete;
        // FALSE while another instance asks.
        BOOL Taken() const { return m_bTaken; }

    private:
        int m_fd = -1;
        BOOL m_bTaken = TRUE;
    };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The port selection dialog: the serial ports QXSerial lists, the last
// port preselected. The list follows the ports while the dialog is open: a
// port that went leaves it, a new one joins it, the selection stays.
#pragma once

#include "devlink.h"

#include <afxwin.h>

#define SELCOMPORT_MAX_DEVICES 63

class CSelComPort : public CDialog {
public:
    explicit CSelComPort(CWnd* pParent = nullptr);

    // Runs the dialog with *port preselected; on IDOK the chosen port is
    // written back. Returns the dialog result.
    virtual INT_PTR DoModal(int* port);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // Reads the ports anew and fills the box when they changed; the port
    // selected stays selected while it is listed.
    void FillPorts();

    CComboBox m_portBox;
    int m_nComPort = 0;
    // The port of the selection the user made last, or the preselected one.
    int m_nChosen = 0;
    DEVICE_ENTRY m_devices[SELCOMPORT_MAX_DEVICES + 1] = {};
    DWORD m_nDevices = 0;

private:
    using CDialog::DoModal;
};

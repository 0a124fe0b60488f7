// The port selection dialog: the serial ports QXSerial lists, the last
// port preselected.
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

    CComboBox m_portBox;
    int m_nComPort = 0;
    DEVICE_ENTRY m_devices[SELCOMPORT_MAX_DEVICES + 1] = {};
    DWORD m_nDevices = 0;

private:
    using CDialog::DoModal;
};

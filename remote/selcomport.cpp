#include "selcomport.h"

#include "qxserialimport.h"
#include "resource.h"

#include <cstring>

CSelComPort::CSelComPort(CWnd* pParent) : CDialog(IDD_SELCOMPORT, pParent) {}

INT_PTR CSelComPort::DoModal(int* port) {
    if (port) m_nComPort = *port;
    INT_PTR result = CDialog::DoModal();
    if (result == IDOK && port) *port = m_nComPort;
    return result;
}

void CSelComPort::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PORT_BOX, m_portBox);
}

// Each box item carries its index in the device list, so an entry that
// gets no name shifts neither the preselection nor the choice.
BOOL CSelComPort::OnInitDialog() {
    CDialog::OnInitDialog();
    memset(m_devices, 0, sizeof m_devices);
    const QxSerialImport& dll = QxSerialImport::Get();
    m_nDevices = dll.IsBound() ? dll.GetDevices(m_devices, SELCOMPORT_MAX_DEVICES) : 0;
    if (m_nDevices > SELCOMPORT_MAX_DEVICES) m_nDevices = SELCOMPORT_MAX_DEVICES;
    for (DWORD i = 0; i < m_nDevices; ++i) {
        WCHAR name[256] = {};
        if (!dll.GetDevName(m_devices[i].dwDevId, name, 256)) continue;
        int item = m_portBox.AddString(name);
        if (item < 0) continue;
        m_portBox.SetItemData(item, i);
        if (int(DeviceIdByte(m_devices[i].dwDevId, 1)) == m_nComPort) m_portBox.SetCurSel(item);
    }
    return TRUE;
}

// Without a selection (an empty list, or text typed into the box) the
// preselected port stays.
void CSelComPort::OnOK() {
    int item = m_portBox.GetCurSel();
    if (item >= 0) {
        DWORD_PTR index = m_portBox.GetItemData(item);
        if (index < m_nDevices) m_nComPort = DeviceIdByte(m_devices[index].dwDevId, 1);
    }
    EndDialog(IDOK);
}

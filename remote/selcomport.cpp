#include "selcomport.h"

#include "qxserialimport.h"
#include "resource.h"

#include <cstring>

CSelComPort::CSelComPort(CWnd* pParent) : CDialog(IDD_SELCOMPORT, pParent) {}

INT_PTR CSelComPort::DoModal(int* port) {
    if (port) m_nChosen = m_nComPort = *port;
    INT_PTR result = CDialog::DoModal();
    if (result == IDOK && port) *port = m_nComPort;
    return result;
}

void CSelComPort::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PORT_BOX, m_portBox);
}

namespace {
constexpr UINT_PTR kPortTimer = 1;
constexpr UINT kPortTimerMs = 1000;
} // namespace

BEGIN_MESSAGE_MAP(CSelComPort, CDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CSelComPort::OnInitDialog() {
    CDialog::OnInitDialog();
    FillPorts();
    SetTimer(kPortTimer, kPortTimerMs, nullptr);
    return TRUE;
}

void CSelComPort::OnTimer(UINT_PTR id) {
    if (id == kPortTimer) FillPorts();
}

void CSelComPort::OnDestroy() {
    KillTimer(kPortTimer);
    CDialog::OnDestroy();
}

// Each box item carries its index in the device list, so an entry that
// gets no name shifts neither the preselection nor the choice.
void CSelComPort::FillPorts() {
    DEVICE_ENTRY found[SELCOMPORT_MAX_DEVICES + 1] = {};
    const QxSerialImport& dll = QxSerialImport::Get();
    // The list the user has open stays as it is; it follows the ports
    // again once it closed.
    if (m_portBox.GetDroppedState()) return;
    // The port chosen so far (or the one preselected) stays chosen, also
    // while it is gone from the list for a moment: it is chosen again when
    // it comes back.
    const int item = m_portBox.GetCurSel();
    if (item >= 0) {
        const DWORD_PTR index = m_portBox.GetItemData(item);
        if (index < m_nDevices) m_nChosen = DeviceIdByte(m_devices[index].dwDevId, 1);
    }
    DWORD count = dll.IsBound() ? dll.GetDevices(found, SELCOMPORT_MAX_DEVICES) : 0;
    if (count > SELCOMPORT_MAX_DEVICES) count = SELCOMPORT_MAX_DEVICES;
    if (count == m_nDevices && memcmp(found, m_devices, count * sizeof(DEVICE_ENTRY)) == 0) return;
    const int selected = m_nChosen;
    memcpy(m_devices, found, sizeof m_devices);
    m_nDevices = count;
    m_portBox.ResetContent();
    for (DWORD i = 0; i < m_nDevices; ++i) {
        WCHAR name[256] = {};
        if (!dll.GetDevName(m_devices[i].dwDevId, name, 256)) continue;
        const int added = m_portBox.AddString(name);
        if (added < 0) continue;
        m_portBox.SetItemData(added, i);
        if (int(DeviceIdByte(m_devices[i].dwDevId, 1)) == selected) m_portBox.SetCurSel(added);
    }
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

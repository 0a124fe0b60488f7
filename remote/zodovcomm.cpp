/*
 * Ties a link object to the QXSerial device on one COM port. The base constructor only stores what
 * was asked for; the final class opens the device and passes itself as the context. Records come
 * back through static callbacks, which turn that context into the object again, and the destructor
 * closes the device.
 */
#include "zodovcomm.h"

#include "qxserialimport.h"

namespace {
constexpr DWORD kDeviceListSize = 32;
} // namespace

CZodovComm_QTF::CZodovComm_QTF(int port, HWND hNotify, UINT nNotifyMsg, LINK_EVENT_CALLBACK callback,
                               BYTE mode)
    : CZodovComm_Common(0, nullptr, 0, callback, mode, true), m_nPort(port), m_hWantedNotify(hNotify),
      m_nWantedNotifyMsg(nNotifyMsg) {}

void CZodovComm_QTF::OpenDevice(DWORD_PTR ctx, TraceSignalCallback cbTrace,
                                MeasProtSignalCallback cbMeasProt) {
    const QxSerialImport& dll = QxSerialImport::Get();
    DEVICE_ENTRY list[kDeviceListSize] = {};
    DWORD n = dll.IsBound() ? dll.GetDevices(list, kDeviceListSize) : 0;
    // Keeps the loop inside the array if the reported count is larger than 32.
    if (n > kDeviceListSize) n = kDeviceListSize;
    for (DWORD i = n; i-- > 0;) {
        if (int(DeviceIdByte(list[i].dwDevId, 1)) != m_nPort) continue;
        // Set before CreateDevice, because a record may arrive during that call and
        // OnMeasProtRecord refuses one whose device id does not match.
        m_dwDevId = list[i].dwDevId;
        m_hNotify = m_hWantedNotify;
        m_nNotifyMsg = m_nWantedNotifyMsg;
        if (dll.CreateDevice(list[i].dwDevId, ctx, cbTrace, cbMeasProt)) return;
    }
    // No entry opened: clears what a failed attempt left behind, so that CloseDevice and
    // ReopenDevice find no device.
    m_nPort = -1;
    m_dwDevId = 0;
    m_hNotify = nullptr;
    m_nNotifyMsg = 0;
}

void CZodovComm_QTF::CloseDevice() {
    if ((m_dwDevId & 0xFF00FFFFu) == 0) return;
    const QxSerialImport& dll = QxSerialImport::Get();
    if (dll.CloseDevice) dll.CloseDevice(m_dwDevId);
    // A second call then returns at the check above.
    m_dwDevId = 0;
}

BOOL CZodovComm_QTF::ReopenDevice(DWORD_PTR ctx, TraceSignalCallback cbTrace,
                                  MeasProtSignalCallback cbMeasProt) {
    const QxSerialImport& dll = QxSerialImport::Get();
    if ((m_dwDevId & 0xFF00FFFFu) == 0 || !dll.CreateDevice) return FALSE;
    return dll.CreateDevice(m_dwDevId, ctx, cbTrace, cbMeasProt) != 0;
}

CZodovComm::CZodovComm(int port, HWND hNotify, UINT nNotifyMsg, LINK_EVENT_CALLBACK callback, BYTE mode)
    : CZodovComm_QTF(port, hNotify, nNotifyMsg, callback, mode) {
    // The callbacks cast the context back to CZodovComm, so exactly this pointer type must go in.
    OpenDevice(reinterpret_cast<DWORD_PTR>(this), TraceCallback, MeasProtCallback);
}

CZodovComm::~CZodovComm() {
    CloseDevice();
}

BOOL CZodovComm::Reopen() {
    return ReopenDevice(reinterpret_cast<DWORD_PTR>(this), TraceCallback, MeasProtCallback);
}

void WINAPI CZodovComm::TraceCallback(DWORD_PTR ctx, DWORD devId, const _STRACE* rec) {
    if (CZodovComm* link = reinterpret_cast<CZodovComm*>(ctx)) link->OnTraceRecord(devId, rec);
}

void WINAPI CZodovComm::MeasProtCallback(DWORD_PTR ctx, DWORD devId, const _STRACE* rec) {
    if (CZodovComm* link = reinterpret_cast<CZodovComm*>(ctx)) link->OnMeasProtRecord(devId, rec);
}

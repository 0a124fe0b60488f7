/*
 * Follows the link status and tester information of one device and keeps the matching control
 * dialog open in the main frame. OnRecord only updates the state under m_lock and posts a request;
 * SyncDialog later compares the wanted key and generation with the existing dialog and replaces or
 * removes it. This split keeps window creation out of record handling. CDevNameArray owns the
 * controllers and looks them up by device id.
 */
#include "devicectrl.h"

#include "devicelinks.h"
#include "devtypenames.h"
#include "mainfrm.h"
#include "testerdlgs.h"
#include "tracemdidoc.h"
#include "zodovdlgmp.h"

#include <cstring>

// The output is cleared first, so it is all zero on FALSE, and a short record of version 2 or
// below ends in zeros. Version 3 needs 30 bytes because the last field is read from offset 29.
BOOL NormalizeTesterInfo(const BYTE* data, WORD len, BYTE out[TRACE_INFO_SIZE]) {
    memset(out, 0, TRACE_INFO_SIZE);
    if (len < 2) return FALSE;
    const WORD version = WORD(data[0] | data[1] << 8);
    if (version <= 2) {
        memcpy(out, data, len < TRACE_INFO_SIZE ? len : TRACE_INFO_SIZE);
        return TRUE;
    }
    if (version != 3 || len < 30) return FALSE;
    // Version 3 packs the fields closer; they move to the older places.
    struct Move {
        int to, from, n;
    };
    // Each row is target, source, length. {24, 20, 8} moves bytes 20-27 to 24-31, and the last row
    // puts byte 29 at 33, where OnRecord reads the type for the caption. Target bytes no row
    // covers, such as 8-11, stay zero.
    static constexpr Move kMoves[] = {{0, 0, 2},   {2, 2, 4},   {6, 6, 1},   {7, 7, 1},
                                      {12, 12, 2}, {14, 14, 2}, {18, 16, 2}, {20, 18, 2},
                                      {24, 20, 8}, {32, 28, 1}, {33, 29, 1}};
    for (const Move& m : kMoves)
        memcpy(out + m.to, data + m.from, (size_t)m.n);
    return TRUE;
}

// ---- CDeviceCtrl ----------------------------------------------------------------------------

CDeviceCtrl::CDeviceCtrl(const _STraceDevice& desc, CTraceMDIDoc* owner) : m_desc(desc), m_pDoc(owner) {}

CDeviceCtrl::~CDeviceCtrl() {
    DestroyDialog();
}

DeviceState CDeviceCtrl::State() {
    CSingleLock lock(&m_lock, TRUE);
    return m_state;
}

DEVICE_ID CDeviceCtrl::InfoDeviceId() {
    CSingleLock lock(&m_lock, TRUE);
    return m_dwInfoId;
}

CBaseCtrlDlg* CDeviceCtrl::Dialog() {
    CSingleLock lock(&m_lock, TRUE);
    return m_pDialog;
}

int CDeviceCtrl::WantedDialog() {
    CSingleLock lock(&m_lock, TRUE);
    return m_nWantedKey;
}

CString CDeviceCtrl::Caption() {
    CSingleLock lock(&m_lock, TRUE);
    return m_strCaption;
}

// Link status records return TRUE even when they change nothing. Tester information returns FALSE
// even when accepted, and other records return the dialog's answer, or FALSE without a dialog.
BOOL CDeviceCtrl::OnRecord(const _STRACE* rec) {
    if (!rec) return FALSE;
    const BYTE* d = rec->abData;
    const WORD len = rec->wLen;
    switch (rec->bType) {
    case STRACE_LINK_STATUS: {
        // The card link's status carries no baud rate: only fields present count.
        const LinkStatusFields status = ReadLinkStatus(rec);
        const DWORD kind = status.dwKind;
        if (status.nFields < 2 || (kind != 1 && kind != 3)) return TRUE;
        const DWORD value = status.dwValue;
        CSingleLock lock(&m_lock, TRUE);
        if (kind == 1 && value == 2) {
            // Link lost: the dialog of that tester goes.
            if (IsSameDevice(rec->dwDevId, m_dwInfoId) && (m_pDialog || m_nWantedKey)) {
                // Saved only while a dialog is wanted, so a second loss report cannot overwrite
                // the saved information with the zeros written below.
                if (m_nWantedKey) {
                    m_nLostKey = m_nWantedKey;
                    memcpy(m_abLostInfo, m_state.abInfo, sizeof m_abLostInfo);
                }
                m_nWantedKey = 0;
                memset(m_state.abInfo, 0, sizeof m_state.abInfo);
                lock.Unlock();
                Request();
            }
            return TRUE;
        }
        m_state.dwLinkStatus = value;
        if (kind == 3)
            m_state.dwBaud = DWORD(-1);
        else if (status.nFields == 3)
            m_state.dwBaud = status.dwBaud;
        if (kind == 1 && value == 1 && m_nLostKey && !m_nWantedKey &&
            IsSameDevice(rec->dwDevId, m_dwInfoId)) {
            // The link is back: the tester's dialog too.
            memcpy(m_state.abInfo, m_abLostInfo, sizeof m_abLostInfo);
            // The raised generation makes SyncDialog build a new dialog, and m_bInfoRestored lets
            // the next information record through even if it equals the restored one.
            m_nWantedKey = m_nLostKey;
            m_nLostKey = 0;
            m_bInfoRestored = TRUE;
            ++m_nGeneration;
            if (m_pDialog && m_pDialog->m_hWnd) ::PostMessageW(m_pDialog->m_hWnd, WM_DEVICE_UPDATE, 0, 0);
            lock.Unlock();
            Request();
            return TRUE;
        }
        // The link came up without a restore, for example for another device, so the saved key is
        // dropped.
        if (kind == 1 && value == 1) m_nLostKey = 0;
        if (m_pDialog && m_pDialog->m_hWnd) ::PostMessageW(m_pDialog->m_hWnd, WM_DEVICE_UPDATE, 0, 0);
        return TRUE;
    }
    case STRACE_TRACE_INFO: {
        BYTE info[TRACE_INFO_SIZE];
        if (!NormalizeTesterInfo(d, len, info)) return FALSE;
        const WORD version = WORD(info[0] | info[1] << 8);
        {
            CSingleLock lock(&m_lock, TRUE);
            // A repeated record stops here, otherwise each one would rebuild the dialog. Only the
            // first TRACE_INFO_COMPARED bytes count as a difference.
            if (!m_bInfoRestored && memcmp(info, m_state.abInfo, TRACE_INFO_COMPARED) == 0) return FALSE;
            m_dwInfoId = rec->dwDevId;
            m_nLostKey = 0;
            m_bInfoRestored = FALSE;
            memcpy(m_state.abInfo, info, TRACE_INFO_SIZE);
            m_bShowBar = FALSE;
            m_nWantedKey = version <= 2 ? DEVCTRL_KEY_ZODOV : DEVCTRL_KEY_ZODOV_MP;
            m_strCaption.Format(u"ZODOV %s", DevTypeNames[info[33]].GetString());
            ++m_nGeneration;
        }
        Request();
        return FALSE;
    }
    // The lock is held during the call, so DestroyDialog cannot detach and delete the dialog
    // meanwhile.
    default: {
        CSingleLock lock(&m_lock, TRUE);
        return m_pDialog ? m_pDialog->OnDeviceRecord(rec) : FALSE;
    }
    }
}

// Posting returns at once, so the caller does not wait for the frame. Without a frame window
// nothing is posted, but the wanted key stays set for a later sync.
void CDeviceCtrl::Request() {
    CMainFrame* frame = CMainFrame::Instance();
    if (frame && frame->m_hWnd)
        ::PostMessageW(frame->m_hWnd, WM_DEVCTRL_SYNC, (WPARAM)m_pDoc, (LPARAM)m_desc.dwDevId);
}

CBaseCtrlDlg* CDeviceCtrl::CreateDialogFor(int key) {
    if (key == DEVCTRL_KEY_ZODOV) return new CZodovDlg;
    if (key == DEVCTRL_KEY_ZODOV_MP) return new CZodovDlgMP;
    return nullptr;
}

void CDeviceCtrl::SyncDialog() {
    CSingleLock lock(&m_lock, TRUE);
    const int key = m_nWantedKey;
    // The number is read before the dialog is built. If a record raises it from 4 to 5 meanwhile,
    // the dialog is stored as 4 and the next sync replaces it.
    const UINT generation = m_nGeneration;
    const bool current = m_pDialog && m_nDialogGeneration == generation;
    lock.Unlock();
    // A key of 0 goes on to DestroyDialog, which is how a lost link closes the dialog.
    if (key && current) return;
    // New information replaces the old dialog and its tab.
    DestroyDialog();
    if (!key) return;
    CBaseCtrlDlg* dlg = CreateDialogFor(key);
    if (!dlg) return;
    lock.Lock();
    dlg->m_dwDevId = m_dwInfoId;
    const CString caption = m_strCaption;
    const BOOL showBar = m_bShowBar;
    lock.Unlock();
    CMainFrame* frame = CMainFrame::Instance();
    if (!frame) {
        delete dlg;
        return;
    }
    frame->AddDevCtrlPage(dlg, this, caption, showBar);
    lock.Lock();
    m_pDialog = dlg;
    m_nDialogGeneration = generation;
    // Changes that arrived before m_pDialog was set could not be announced to this dialog, so it
    // is told to update once now.
    if (dlg->m_hWnd) ::PostMessageW(dlg->m_hWnd, WM_DEVICE_UPDATE, 0, 0);
}

// The pointer is taken and cleared under the lock, so of two callers only one removes the dialog.
// The removal itself runs unlocked.
void CDeviceCtrl::DestroyDialog() {
    CSingleLock lock(&m_lock, TRUE);
    CBaseCtrlDlg* dlg = m_pDialog;
    m_pDialog = nullptr;
    lock.Unlock();
    if (!dlg) return;
    if (CMainFrame* frame = CMainFrame::Instance())
        frame->RemoveDevCtrlPage(dlg, this);
    else
        delete dlg;
}

void CDeviceCtrl::NotifyProtocolTaken() {
    if (CBaseCtrlDlg* dlg = Dialog()) dlg->OnProtocolTaken();
}

void CDeviceCtrl::NotifyProtocolBlock() {
    if (CBaseCtrlDlg* dlg = Dialog()) dlg->OnProtocolBlock();
}

void CDeviceCtrl::ShowControlDialog(BOOL bShow) {
    CBaseCtrlDlg* dlg = Dialog();
    if (dlg && dlg->m_hWnd) dlg->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// ---- CDevNameArray --------------------------------------------------------------------------

CDevNameArray::~CDevNameArray() {
    DeleteAll();
}

// The array must already have its size, since an index outside it throws. Deleting the slot's old
// controller also takes down its dialog.
void CDevNameArray::SetDevice(INT_PTR index, const _STraceDevice& desc, CTraceMDIDoc* owner) {
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    delete GetAt(index);
    SetAt(index, new CDeviceCtrl(desc, owner));
}

CDeviceCtrl* CDevNameArray::FindDevice(DEVICE_ID id) const {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        CDeviceCtrl* c = GetAt(i);
        if (c && IsSameDevice(c->Id(), id)) return c;
    }
    return nullptr;
}

// The result points into the controller and is valid until its slot is replaced or the array is
// emptied.
const _STraceDevice* CDevNameArray::FindDeviceDesc(DEVICE_ID id) const {
    CDeviceCtrl* c = FindDevice(id);
    return c ? &c->Desc() : nullptr;
}

// Afterwards the size is 0, so SetDevice throws until the array is sized again.
void CDevNameArray::DeleteAll() {
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    RemoveAll();
}

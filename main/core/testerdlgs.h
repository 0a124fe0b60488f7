// The tester control dialogs: tabs of the device control dialog in the main
// frame's "Device Control" bar, one per tester that sent its tester
// information. CBaseCtrlDlg is their base; CZodovDlg shows a tester's
// firmware, baud rate, serial number and device; CDevCtrlDlg is the bar's
// dialog with the tab control.
#pragma once

#include "binders.h"
#include "devicectrl.h"

#include <afxcmn.h>
#include <afxwin.h>

#include <kits/btnst.h>

class CBaseCtrlDlg : public CDialog {
public:
    explicit CBaseCtrlDlg(UINT nTemplate) : CDialog(nTemplate), m_nTemplate(nTemplate) {}

    // Creates the dialog window from its template as a child of pParent.
    virtual BOOL CreateChild(CWnd* pParent) { return CDialog::Create(m_nTemplate, pParent); }
    // TRUE when the dialog consumes a record of its device. Any thread.
    virtual BOOL OnDeviceRecord(const _STRACE* rec) = 0;
    virtual void SetDeviceCtrl(CDeviceCtrl* pCtrl) = 0;
    virtual void OnProtocolTaken() = 0;
    // A result block of the device arrived (user-interface thread).
    virtual void OnProtocolBlock() {}
    // A downloaded protocol was saved under path (user-interface thread,
    // before OnProtocolTaken).
    virtual void OnProtocolSaved(const CString& /*path*/) {}

    // Sends a record of that type with up to 2048 data bytes to the device.
    BOOL SendToDevice(BYTE type, const void* data, WORD length);
    // Moves every child so that their bounding rectangle is centred.
    void CenterControls();

    UINT m_nTemplate;
    CDeviceDLL* m_pDll = nullptr;
    DEVICE_ID m_dwDevId = 0;
    CDeviceCtrl* m_pCtrl = nullptr;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

// The header texts of a tester's dialog from its device's state.
struct TesterHeaderTexts {
    CString strFirmware, strBaud, strSerial;
    bool bNoBaud = false; // the link has no baud rate: its line is hidden
};
TesterHeaderTexts FormatTesterHeader(const DeviceState& state);
// "port / line": the device name up to its first "[" (at most 7
// characters) and the line name.
CString TesterDeviceText(const _STraceDevice& desc);
// Shows or hides the baud rate line and writes the header texts.
void ShowTesterHeader(CWnd& dlg, const TesterHeaderTexts& texts, const CString& device);

#define IDD_ZODOV_DLG 1129
#define IDC_ZODOV_FIRMWARE 1338
#define IDC_ZODOV_BAUD 1339
#define IDC_ZODOV_SERIAL 1340
#define IDC_ZODOV_DEVICE 1342
#define IDC_ZODOV_PROGRAM 1377
#define IDC_ZODOV_PROGRAM_GROUP 1378
#define IDC_ZODOV_BAUD_LABEL 1379
#define IDC_ZODOV_LINKSET 1416
#define IDC_ZODOV_CONFIG 1462
#define IDI_ZODOV_CONFIG 1102

class CZodovDlg : public CBaseCtrlDlg {
public:
    CZodovDlg() : CBaseCtrlDlg(IDD_ZODOV_DLG) {}

    BOOL OnDeviceRecord(const _STRACE* rec) override;
    void SetDeviceCtrl(CDeviceCtrl* pCtrl) override { m_pCtrl = pCtrl; }
    void OnProtocolTaken() override {}
    // Takes the device's state when it changed and fills the controls.
    BOOL OnDeviceUpdate();

    CString m_strFirmware, m_strBaud, m_strSerial, m_strDevice;
    int m_nRefreshes = 0; // how often the state was taken over

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override {}
    void OnOK() override {}
    afx_msg LRESULT OnDeviceUpdateMsg(WPARAM, LPARAM);
    afx_msg void OnConfigZodov();
    DECLARE_MESSAGE_MAP()

private:
    DeviceState m_shown{};
    bool m_bNoBaud = false;
    CButtonST m_btnConfig;
};

#define IDD_DEVICE_CONTROL_DLG 204
#define IDC_DEVCTRL_TAB 1112
#define IDC_DEVCTRL_NONE 1113

class CDevCtrlDlg : public CDialog {
public:
    CDevCtrlDlg() : CDialog(IDD_DEVICE_CONTROL_DLG) {}

    CTabCtrl& Tabs() { return m_tabs; }
    CDeviceCtrl* ShownControl() const { return m_pShown; }
    // Shows the dialog of the tab now selected and hides the one shown.
    void OnSelectionChanged();
    void SetShown(CDeviceCtrl* pCtrl) { m_pShown = pCtrl; }
    // "Pas d Zodov connecté!" shows while no tester has a tab; it lies
    // above the tab control and would show through a tester's dialog.
    void ShowNoTesterText();

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override {}
    void OnOK() override {}
    afx_msg void OnTabChange(NMHDR*, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CTabCtrl m_tabs;
    CDeviceCtrl* m_pShown = nullptr;
};

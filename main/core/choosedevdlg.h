// The source selection of a new trace: CChooseDevDlg shows the loaded
// device link libraries with their devices and lines as check boxes, and
// for a device of the serial link library the panel CChooseDevSub, whose
// check box asks for the Linkset with it.
#pragma once

#include "devicetree.h"

#include <afxwin.h>

class CRegStorage;
class CDevLineArray;

#define IDD_CHOOSE_DEVICE 1017
#define IDC_DEVICE_TREE 1056
#define IDD_CHOOSE_DEVICE_SUB 1370
#define IDC_LINKSET_CHECK 1275

class CChooseDevSub : public CDialog {
public:
    explicit CChooseDevSub(DEVICE_ENTRY* pEntry) : CDialog(IDD_CHOOSE_DEVICE_SUB), m_pEntry(pEntry) {}
    BOOL CreatePanel(CWnd* pParent) { return Create(IDD_CHOOSE_DEVICE_SUB, pParent); }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    void OnOK() override {}
    void OnCancel() override {}
    DECLARE_MESSAGE_MAP()

private:
    // The tree item's entry; its third word is the Linkset flag.
    DEVICE_ENTRY* m_pEntry;
};

class CChooseDevDlg : public CDialog {
public:
    CChooseDevDlg(CRegStorage* pReg, int traceNumber, CWnd* pParent);
    ~CChooseDevDlg() override;

    void SetDllList(CDevLineArray* pList) { m_pDlls = pList; }
    void SetOutput(DEVICE_ENTRY* pOut, int room) {
        m_pOut = pOut;
        m_nRoom = room;
    }
    int Written() const { return m_nWritten; }
    CDeviceTree& Tree() { return m_tree; }
    CChooseDevSub* Panel() const { return m_pPanel; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSelChanged(NMHDR*, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void DestroyPanel();
    static BOOL Append(void* context, CDeviceTree::ItemRecord* record);

    CRegStorage* m_pReg;
    int m_nTrace;
    CDevLineArray* m_pDlls = nullptr;
    DEVICE_ENTRY* m_pOut = nullptr;
    int m_nRoom = 0;
    int m_nWritten = 0;
    CDeviceTree m_tree;
    CChooseDevSub* m_pPanel = nullptr;
    CRect m_panelRect;
};

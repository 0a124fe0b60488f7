// CDeviceTree: the tree of the source selection dialog. It lists every
// device link library with its devices and lines as check boxes (state
// images), and keeps the check states of its leaves in the registry.
#pragma once

#include "binders.h"
#include "devlink.h"

#include <afxcmn.h>

class CRegStorage;

#define IDB_DEVICE_TREE_STATES 1018
#define DEVICE_TREE_CHECKS 32

class CDeviceTree : public CTreeCtrl {
public:
    // The record of every item (freed when the window is destroyed): the
    // device id (0xFFFFFFFF for a group item), the library's image of a
    // group item, and the Linkset flag of a device.
    using ItemRecord = DEVICE_ENTRY;
    enum CheckAction {
        kCheck = 0,
        kCheckUp = 1,
        kUncheck = 2,
        kCheckDown = 3,
        kUncheckDown = 4,
        kToggle = 5
    };

    CDeviceTree() = default;
    ~CDeviceTree() override;

    BOOL InitImages(int dllCount);
    BOOL AddDeviceDLL(CDeviceDLL* dll, BYTE index);
    void SetCheck(HTREEITEM item, int action);
    // 1 checked, 2 unchecked.
    int GetCheck(HTREEITEM item) const;
    // Calls fn for every checked device or line item; the OR of the results.
    BOOL ForEachChecked(void* context, BOOL (*fn)(void* context, ItemRecord* record));
    void LoadChecks(CRegStorage* reg);
    void SaveChecks(CRegStorage* reg);

    ItemRecord* Record(HTREEITEM item) const { return item ? (ItemRecord*)GetItemData(item) : nullptr; }
    static BOOL IsGroup(const ItemRecord* r) { return r && (r->dwDevId & 0xFF00FFFFu) == 0xFF00FFFFu; }
    // Leaf items (items without children) in tree order.
    std::vector<HTREEITEM> Leaves() const;

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM Insert(LPCWSTR text, HTREEITEM parent, const ItemRecord& record);
    void SetState(HTREEITEM item, bool checked);
    bool IsChecked(HTREEITEM item) const;
    void SetSubtree(HTREEITEM item, bool checked);
    void FreeRecords(HTREEITEM item);

    CImageList m_images;
};

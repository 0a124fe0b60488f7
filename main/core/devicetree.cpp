/*
 * Fills a tree with the devices of each link library and shows their check boxes as state images.
 * InitImages has to run first, because AddDeviceDLL appends each library's pictures to the image
 * list and stores their index in the group records. Each item owns a heap record that holds its
 * device id, and checking, walking and saving all work from that record and the item's state
 * image. LoadChecks and SaveChecks work on the leaves present at the time, so the libraries have
 * to be added before the states are loaded.
 */
#include "devicetree.h"

#include "regstorage.h"
#include "zodovmdi.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

BEGIN_MESSAGE_MAP(CDeviceTree, CTreeCtrl)
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
// IsGroup ignores bits 16 to 23 of the id, so a value such as 0xFF05FFFF counts as a group too.
constexpr DEVICE_ID kGroupId = 0xFFFFFFFF;
// State images of device and line items.
constexpr int kChecked = 1, kUnchecked = 2;
} // namespace

CDeviceTree::~CDeviceTree() = default;

// Empties the tree before it rebuilds the image list. The records are freed first, since
// DeleteAllItems knows nothing of the heap memory behind the item data. The state strip takes
// indexes 0 to 2, so library pictures start at 3.
BOOL CDeviceTree::InitImages(int dllCount) {
    if (m_hWnd) {
        FreeRecords(GetRootItem());
        DeleteAllItems();
    }
    m_images.DeleteImageList();
    if (!m_images.Create(15, 15, ILC_COLOR24 | ILC_MASK, dllCount + 2, 2 * dllCount)) return FALSE;
    CBitmap states;
    if (!states.LoadBitmap(IDB_DEVICE_TREE_STATES)) return FALSE;
    return m_images.Add(&states, RGB(0, 0, 0)) >= 0;
}

// The item owns the new copy of the record until FreeRecords deletes it. When the insertion fails
// nothing is allocated and null is returned.
HTREEITEM CDeviceTree::Insert(LPCWSTR text, HTREEITEM parent, const ItemRecord& record) {
    HTREEITEM item = InsertItem(text, parent, TVI_LAST);
    if (item) SetItemData(item, (DWORD_PTR) new ItemRecord(record));
    return item;
}

BOOL CDeviceTree::AddDeviceDLL(CDeviceDLL* dll, BYTE index) {
    if (!dll || !dll->m_pfnGetDevices || !dll->m_pfnGetDevName || !dll->m_pfnGetBitmap) return FALSE;
    CZodovMDIApp* app = ZodovApp();
    QX_OPTION_BLOCK* options = app ? &app->GetOptionBlock() : nullptr;
    DWORD preselect = 0;
    // The preselection works once: the first library of kind 2 takes it for all its entries and
    // clears the option, so later libraries start without it.
    if (options && options->dwSerialPreselect && dll->GetKind() == 2) {
        preselect = 1;
        options->dwSerialPreselect = 0;
    }
    DEVICE_ENTRY table[64] = {};
    const DWORD count = std::min<DWORD>(dll->m_pfnGetDevices(table, 64), 64);
    for (DWORD i = 0; i < count; ++i)
        table[i].dwParam2 = preselect;
    CBitmap bitmap;
    if (!bitmap.Attach(dll->m_pfnGetBitmap())) return FALSE;
    // The index of the library's first picture becomes dwParam1 of its groups. SetState shows that
    // picture for checked and the next one for unchecked, for example 3 and 4 for the first
    // library.
    const int image = m_images.Add(&bitmap, RGB(0, 0, 0));
    if (image < 0) return FALSE;
    SetImageList(&m_images, TVSIL_STATE);

    WCHAR className[512] = {};
    if (dll->m_pfnGetNameOfClass) dll->m_pfnGetNameOfClass(className, 512);
    className[511] = 0;
    HTREEITEM top = Insert(className, TVI_ROOT, {kGroupId, (DWORD)image, 0});
    SetCheck(top, kCheck);
    for (DWORD i = 0; i < count; ++i) {
        WCHAR name[256] = {};
        if (!dll->m_pfnGetDevName(table[i].dwDevId, name, 256)) continue;
        name[255] = 0;
        // With dwFreeDevices set, an entry that CheckDevice refuses is left out of the tree. The
        // check gets the id with the library index already in it.
        if (options && options->dwFreeDevices &&
            !dll->CheckDevice(SetDeviceDllIndex(table[i].dwDevId, index), 1))
            continue;
        const BYTE c = DeviceIdByte(table[i].dwDevId, 0);
        table[i].dwDevId = SetDeviceDllIndex(table[i].dwDevId, index);
        // The high four bits of id byte 0 choose the layout: 1 makes a single check box under the
        // library, any other value a group of its own.
        if ((c >> 4) == 1) {
            HTREEITEM item = Insert(name, top, {table[i].dwDevId, 0, table[i].dwParam2});
            SetCheck(item, kUncheck);
            continue;
        }
        HTREEITEM group = Insert(name, top, {kGroupId, (DWORD)image, 0});
        SetCheck(group, kCheck);
        // From 32 up, the low four bits count the lines, which are consecutive table entries
        // beginning with this one. With c = 0x23 the entries i to i + 2 become lines, and i moves
        // on by 2 before the loop adds its 1. The cap at count - i keeps a large line count inside
        // the table.
        if (c >= 32) {
            const DWORD lines = std::min<DWORD>(c & 0x0F, count - i);
            for (DWORD k = i; k < i + lines; ++k) {
                table[k].dwDevId = SetDeviceDllIndex(table[k].dwDevId, index);
                CString text;
                text.Format(u"Line %d", int(DeviceIdByte(table[k].dwDevId, 3)));
                HTREEITEM line = Insert(text, group, {table[k].dwDevId, 0, table[k].dwParam2});
                SetCheck(line, kUncheck);
            }
            if (lines) i += lines - 1;
        }
        Expand(group, TVE_EXPAND);
    }
    if (ItemHasChildren(top)) Expand(top, TVE_EXPAND);
    return TRUE;
}

// Checking a group also unfolds it and unchecking folds it, so the look of the tree follows the
// state.
void CDeviceTree::SetState(HTREEITEM item, bool checked) {
    ItemRecord* r = Record(item);
    if (!r) return;
    int image;
    if (IsGroup(r)) {
        image = (int)r->dwParam1 + (checked ? 0 : 1);
        Expand(item, checked ? TVE_EXPAND : TVE_COLLAPSE);
    } else {
        image = checked ? kChecked : kUnchecked;
    }
    SetItemState(item, INDEXTOSTATEIMAGEMASK(image), TVIS_STATEIMAGEMASK);
}

void CDeviceTree::SetSubtree(HTREEITEM item, bool checked) {
    SetState(item, checked);
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        SetSubtree(child, checked);
}

void CDeviceTree::SetCheck(HTREEITEM item, int action) {
    if (!item) return;
    switch (action) {
    case kCheck:
        SetSubtree(item, true);
        [[fallthrough]];
    // After kCheck the item itself is already set, so only its parents remain. They are checked as
    // well, while kUncheck leaves parents alone; a group can therefore be checked with no checked
    // device in it.
    case kCheckUp:
        if (action == kCheckUp) SetState(item, true);
        for (HTREEITEM up = GetParentItem(item); up; up = GetParentItem(up))
            SetState(up, true);
        break;
    case kUncheck:
        SetSubtree(item, false);
        break;
    case kCheckDown:
    case kUncheckDown:
        for (HTREEITEM at = item; at; at = GetNextSiblingItem(at))
            SetSubtree(at, action == kCheckDown);
        break;
    case kToggle:
        SetCheck(item, IsChecked(item) ? kUncheck : kCheck);
        break;
    default:
        break;
    }
}

bool CDeviceTree::IsChecked(HTREEITEM item) const {
    const ItemRecord* r = Record(item);
    const int image = int(GetItemState(item, TVIS_STATEIMAGEMASK) >> 12);
    return IsGroup(r) ? image == (int)r->dwParam1 : image == kChecked;
}

// The image of a device or line is already 1 or 2. A top item shows a library picture, where odd
// means checked; this holds as long as each library adds two pictures, giving the pairs 3 and 4, 5
// and 6.
int CDeviceTree::GetCheck(HTREEITEM item) const {
    const int image = int(GetItemState(item, TVIS_STATEIMAGEMASK) >> 12);
    if (GetParentItem(item)) return image;
    return (image & 1) ? 1 : 2;
}

BOOL CDeviceTree::ForEachChecked(void* context, BOOL (*fn)(void*, ItemRecord*)) {
    BOOL result = FALSE;
    // Depth first, in tree order.
    std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
        for (; item; item = GetNextSiblingItem(item)) {
            ItemRecord* r = Record(item);
            // Groups are entered whatever their own state, so only the state of the device or line
            // decides.
            if (IsGroup(r))
                walk(GetChildItem(item));
            else if (r && IsChecked(item))
                result |= fn(context, r);
        }
    };
    walk(GetRootItem());
    return result;
}

// A group without children counts as a leaf too and takes a position in the saved arrays.
std::vector<HTREEITEM> CDeviceTree::Leaves() const {
    std::vector<HTREEITEM> out;
    std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
        for (; item; item = GetNextSiblingItem(item)) {
            if (HTREEITEM child = GetChildItem(item))
                walk(child);
            else
                out.push_back(item);
        }
    };
    walk(GetRootItem());
    return out;
}

namespace {
// Beside the check states: the device id of each leaf they were taken of,
// so that a state finds its device again when the list has changed (a port
// gone, or left out as busy).
constexpr LPCWSTR kCheckIdsValue = u"DeviceTreeCheckIds";
} // namespace

void CDeviceTree::LoadChecks(CRegStorage* reg) {
    if (!reg) return;
    BYTE checks[DEVICE_TREE_CHECKS] = {};
    reg->OpenVersionKey();
    // One byte more than wanted tells a longer value from an exact one.
    BYTE probe[DEVICE_TREE_CHECKS + 1] = {};
    const bool stored = reg->ReadBinary(u"DeviceTreeCheckArray", probe, sizeof probe) == DEVICE_TREE_CHECKS;
    if (!stored) {
        memset(checks, 0, sizeof checks);
        // Without a usable stored value only the first leaf starts checked.
        checks[0] = 1;
    } else {
        memcpy(checks, probe, sizeof checks);
    }
    DEVICE_ID ids[DEVICE_TREE_CHECKS + 1] = {};
    const UINT idBytes = stored ? reg->ReadBinary(kCheckIdsValue, ids, sizeof ids) : 0;
    const std::vector<HTREEITEM> leaves = Leaves();
    // The id buffer has room for one id more than the limit, so a value that is too long shows
    // here and is not taken for a full one.
    if (idBytes == 0 || idBytes % sizeof(DEVICE_ID) != 0 ||
        idBytes > DEVICE_TREE_CHECKS * sizeof(DEVICE_ID)) {
        // States without their devices: by position.
        for (size_t k = 0; k < leaves.size() && k < DEVICE_TREE_CHECKS; ++k)
            SetCheck(leaves[k], checks[k] ? kCheck : kUncheck);
        return;
    }
    // A device or line is checked when the state of its device says so,
    // wherever it stands in the list now.
    const size_t count = idBytes / sizeof(DEVICE_ID);
    for (HTREEITEM leaf : leaves) {
        const ItemRecord* r = Record(leaf);
        if (!r || IsGroup(r)) continue;
        bool checked = false;
        for (size_t k = 0; k < count && !checked; ++k)
            checked = checks[k] && IsSameDevice(ids[k], r->dwDevId);
        // The order of the leaves does not matter: kCheck raises the parents, and a later kUncheck
        // of a sibling does not lower them again. A device without a stored id ends unchecked.
        SetCheck(leaf, checked ? kCheck : kUncheck);
    }
}

void CDeviceTree::SaveChecks(CRegStorage* reg) {
    if (!reg) return;
    BYTE checks[DEVICE_TREE_CHECKS] = {};
    DEVICE_ID ids[DEVICE_TREE_CHECKS] = {};
    const std::vector<HTREEITEM> leaves = Leaves();
    const size_t count = std::min<size_t>(leaves.size(), DEVICE_TREE_CHECKS);
    // Leaves beyond the first 32 are not stored. Both arrays use the same index k, so a group leaf
    // keeps its place with the group id.
    for (size_t k = 0; k < count; ++k) {
        checks[k] = IsChecked(leaves[k]) ? 1 : 0;
        const ItemRecord* r = Record(leaves[k]);
        ids[k] = r ? r->dwDevId : kGroupId;
    }
    reg->OpenVersionKey();
    reg->WriteBinary(u"DeviceTreeCheckArray", checks, sizeof checks);
    // Only the ids in use are written: 5 leaves give 32 state bytes but 5 ids.
    reg->WriteBinary(kCheckIdsValue, ids, UINT(count * sizeof(DEVICE_ID)));
}

void CDeviceTree::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_SPACE) {
        SetCheck(GetSelectedItem(), kToggle);
        return;
    }
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CDeviceTree::OnLButtonDown(UINT nFlags, CPoint point) {
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    // Only a click on the check box toggles, and it is not passed on, so the selection stays;
    // other clicks select as usual.
    if (item && (flags & TVHT_ONITEMSTATEICON)) {
        SetCheck(item, kToggle);
        return;
    }
    CTreeCtrl::OnLButtonDown(nFlags, point);
}

// Frees the item, its following siblings and everything below them. The data is set to 0 so that
// Record yields null afterwards instead of a deleted pointer.
void CDeviceTree::FreeRecords(HTREEITEM item) {
    for (; item; item = GetNextSiblingItem(item)) {
        FreeRecords(GetChildItem(item));
        delete Record(item);
        SetItemData(item, 0);
    }
}

void CDeviceTree::OnDestroy() {
    // The records have to go while the window still holds its items, since they are reached only
    // through the item data.
    FreeRecords(GetRootItem());
    CTreeCtrl::OnDestroy();
}

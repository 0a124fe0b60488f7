// The editor's tree of filter levels: its two shapes, the marks and their
// propagation, and the state the host keeps between two openings.
#include "filter_tree.h"

#include "resource.h"

#include <cstring>

namespace {

// Compares an item text with a state entry's text, read within its 128 units.
bool SameText(const CString& text, const WCHAR (&entry)[128]) {
    // The scan stops at the first NUL or after 128 units, so an entry without a NUL is not read
    // past its array. The lengths are compared first, which keeps memcmp inside both texts.
    size_t length = 0;
    while (length < 128 && entry[length])
        ++length;
    return size_t(text.GetLength()) == length &&
           std::memcmp(LPCWSTR(text), entry, length * sizeof(WCHAR)) == 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CFilterTreeCtrl, CTreeCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_CHAR()
END_MESSAGE_MAP()

BOOL CFilterTreeCtrl::Build(FILTER_SETTINGS* s) {
    // Deleting the items makes the handles in m_nodes stale, so the count is reset along with
    // them. AddNode reads the expanded flags while it inserts, so the state array has to be set
    // before this call. On FALSE the nodes inserted so far stay in the tree.
    DeleteAllItems();
    m_count = 0;
    const bool v5 = s->protocol == 1;
    auto add = [&](HTREEITEM parent, UINT id, BOOL isParent, BYTE* active, BYTE* handle) {
        return AddNode(parent, id, isParent, RecordWord(active), RecordWord(handle));
    };
#define QX_AT(member) QX_RECORD_AT(s, member)
    // From here on nodes are inserted in pre-order: a node, then its whole subtree, then its next
    // sibling. AddNode looks up the expanded flag by insertion index while SaveState writes
    // entries in pre-order, so the two agree only as long as this order is kept.
    HTREEITEM root = add(TVI_ROOT, IDS_TITLE_FILTER, TRUE, QX_AT(filterActive), QX_AT(filterItem));
    if (!root || !add(root, IDS_TITLE_DEVICE, FALSE, QX_AT(deviceActive), QX_AT(deviceItem))) return FALSE;
    HTREEITEM range = add(root, IDS_TITLE_RANGE, TRUE, QX_AT(rangeActive), QX_AT(rangeItem));
    if (!range || !add(range, IDS_TITLE_TIME, FALSE, QX_AT(timeActive), QX_AT(timeItem)) ||
        !add(range, IDS_TITLE_FRAMENO, FALSE, QX_AT(frameNoActive), QX_AT(frameNoItem)))
        return FALSE;
    HTREEITEM data = add(root, IDS_TITLE_DATA, TRUE, QX_AT(dataActive), QX_AT(dataItem));
    if (!data || !add(data, IDS_TITLE_TEXT, FALSE, QX_AT(textActive), QX_AT(textItem))) return FALSE;
    HTREEITEM protocol = add(data, IDS_TITLE_PROTOCOL, TRUE, QX_AT(protocolActive), QX_AT(protocolItem));
    HTREEITEM frame =
        protocol ? add(protocol, IDS_TITLE_FRAME, TRUE, QX_AT(frameActive), QX_AT(frameItem)) : nullptr;
    if (!frame || !add(frame, IDS_TITLE_LAYER1, FALSE, QX_AT(layer1Active), QX_AT(layer1Item))) return FALSE;
    // The EF node writes its handle into the Layer 2 DL handle word, which
    // that node then overwrites.
    if (v5 && !add(frame, IDS_TITLE_L2_EF, FALSE, QX_AT(ef.active), QX_AT(layer2Item))) return FALSE;
    HTREEITEM layer2 = add(frame, IDS_TITLE_LAYER2, TRUE, QX_AT(layer2Active), QX_AT(layer2Item));
    if (!layer2 ||
        !add(layer2, v5 ? IDS_TITLE_SAPI_ISDN : IDS_TITLE_SAPI, FALSE, QX_AT(sapiActive), QX_AT(sapiItem)) ||
        !add(layer2, v5 ? IDS_TITLE_TEI_ISDN : IDS_TITLE_TEI, FALSE, QX_AT(teiActive), QX_AT(teiItem)) ||
        !add(layer2, IDS_TITLE_TYPE, FALSE, QX_AT(typeActive), QX_AT(typeItem)))
        return FALSE;
    // With V5 the Layer 3 node has words of its own, and the record's layer3Active word moves to
    // the ISDN node below it. Otherwise Layer 3 itself takes layer3Active and no ISDN node is
    // made.
    HTREEITEM layer3 = v5 ? add(frame, IDS_TITLE_LAYER3, TRUE, QX_AT(v5Layer3Active), QX_AT(v5Layer3Item))
                          : add(frame, IDS_TITLE_LAYER3, TRUE, QX_AT(layer3Active), QX_AT(layer3Item));
    if (!layer3) return FALSE;
    // Without V5, isdn is just another name for the Layer 3 node, so the basic call branch hangs
    // directly under it.
    HTREEITEM isdn = v5 ? add(layer3, IDS_TITLE_ISDN, TRUE, QX_AT(layer3Active), QX_AT(layer3Item)) : layer3;
    HTREEITEM basic =
        isdn ? add(isdn, IDS_TITLE_BASIC, TRUE, QX_AT(basicCallActive), QX_AT(basicCallItem)) : nullptr;
    if (!basic || !add(basic, IDS_TITLE_PD, FALSE, QX_AT(pdActive), QX_AT(pdItem)) ||
        !add(basic, IDS_TITLE_CR, FALSE, QX_AT(crActive), QX_AT(crItem)))
        return FALSE;
    HTREEITEM messages = add(basic, IDS_TITLE_MESSAGES, TRUE, QX_AT(messagesActive), QX_AT(messagesItem));
    if (!messages) return FALSE;
    // The titles are found by adding p to the first id, so the string ids have to be consecutive
    // and in the order of the record's blocks. The start of each block serves as its active word.
    for (int p = 0; p < FILTER_ISDN_PROTOCOLS; ++p) {
        BYTE* block = QX_AT(messages) + p * sizeof(FILTER_MESSAGES);
        if (!add(messages, IDS_TITLE_Q931_MES + p, FALSE, block, block + offsetof(FILTER_MESSAGES, treeItem)))
            return FALSE;
    }
    HTREEITEM elements = add(basic, IDS_TITLE_IE, TRUE, QX_AT(infoElementsActive), QX_AT(infoElementsItem));
    if (!elements) return FALSE;
    for (int p = 0; p < FILTER_ISDN_PROTOCOLS; ++p) {
        BYTE* region = QX_AT(infoElements) + p * sizeof(FILTER_INFO_ELEMENTS);
        if (!add(elements, IDS_TITLE_Q931_IE + p, FALSE, region,
                 region + offsetof(FILTER_INFO_ELEMENTS, treeItem)))
            return FALSE;
    }
    if (v5) {
        for (int p = 0; p < V5_PROTOCOLS; ++p) {
            BYTE* b = V5ProtocolBlock(s, p);
#define QX_V5(member) b + offsetof(FILTER_V5_PROTOCOL, member)
            // Each V5 protocol uses four consecutive title ids: the node, then its address,
            // message and element children. For p = 2 these are IDS_TITLE_V5_FIRST + 8 to + 11.
            const UINT id = IDS_TITLE_V5_FIRST + 4 * p;
            HTREEITEM node = add(layer3, id, TRUE, QX_V5(active), QX_V5(treeItem));
            if (!node || !add(node, id + 1, FALSE, QX_V5(addrActive), QX_V5(addrTreeItem)) ||
                !add(node, id + 2, FALSE, QX_V5(msgActive), QX_V5(msgTreeItem)) ||
                !add(node, id + 3, FALSE, QX_V5(ieActive), QX_V5(ieTreeItem)))
                return FALSE;
        }
    }
#undef QX_V5
    // This child of the data node comes last because its pre-order place is after the whole
    // protocol branch.
    return add(data, IDS_TITLE_OTHER, FALSE, QX_AT(otherActive), QX_AT(otherItem)) != nullptr;
#undef QX_AT
}

HTREEITEM CFilterTreeCtrl::AddNode(HTREEITEM parent, UINT titleId, BOOL isParent, RecordWord active,
                                   RecordWord handle) {
    // The limit equals kFilterTreeStates, so m_count is also a valid index into the state array
    // below.
    if (m_count >= kMaxNodes) return nullptr;
    CString text;
    text.LoadString(titleId);
    // A state entry holds 127 units and a NUL. A longer title would be cut by SaveState and then
    // no longer match its item in ApplyState.
    if (text.GetLength() > 127) text = text.Left(127);

    TVINSERTSTRUCT insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPWSTR>(LPCWSTR(text));
    if (isParent) {
        insert.item.mask |= TVIF_CHILDREN | TVIF_STATE;
        insert.item.cChildren = 1;
        // Without a state array every parent starts expanded.
        const bool expanded = !m_states || m_states[m_count].expanded != 0;
        insert.item.state = expanded ? TVIS_EXPANDED : 0;
        insert.item.stateMask = TVIS_EXPANDED;
    }
    HTREEITEM item = InsertItem(&insert);
    if (!item) return nullptr;
    // The number is taken before the count goes up, so the first node writes 1. A failed insertion
    // has returned by now and uses up no index.
    handle.Set(DWORD(m_count + 1));
    Node& node = m_nodes[m_count++];
    node = Node{titleId, text, item, parent == TVI_ROOT ? nullptr : parent, FALSE, active};
    ShowMark(item, FALSE);
    return item;
}

// A linear search over the nodes in use. The pointer leads into m_nodes, and the next Build reuses
// that slot for another node.
CFilterTreeCtrl::Node* CFilterTreeCtrl::NodeOf(HTREEITEM item) {
    for (int i = 0; i < m_count; ++i)
        if (m_nodes[i].item == item) return &m_nodes[i];
    return nullptr;
}

const CFilterTreeCtrl::Node* CFilterTreeCtrl::FindNode(HTREEITEM item) const {
    return const_cast<CFilterTreeCtrl*>(this)->NodeOf(item);
}

BOOL CFilterTreeCtrl::IsMarked(HTREEITEM item) const {
    const Node* node = FindNode(item);
    return node && node->mark;
}

// The same image is given for the normal and the selected state, so selecting an item does not
// change its mark.
void CFilterTreeCtrl::ShowMark(HTREEITEM item, BOOL state) {
    const int image = state ? kImageMarked : kImageUnmarked;
    SetItemImage(item, image, image);
}

void CFilterTreeCtrl::SetNodeMark(HTREEITEM item, BOOL state) {
    Node* node = NodeOf(item);
    if (!node) return;
    node->mark = state ? TRUE : FALSE;
    ShowMark(item, node->mark);
}

// The word is written from the normalized mark, so any nonzero state is stored as 1. An item that
// is not in m_nodes is ignored.
void CFilterTreeCtrl::SetNodeCheck(HTREEITEM item, BOOL state) {
    Node* node = NodeOf(item);
    if (!node) return;
    SetNodeMark(item, state);
    node->active.Set(node->mark ? 1 : 0);
}

void CFilterTreeCtrl::ClearAllChecks() {
    for (int i = 0; i < m_count; ++i)
        SetNodeCheck(m_nodes[i].item, FALSE);
}

void CFilterTreeCtrl::ClearAllMarks() {
    for (int i = 0; i < m_count; ++i)
        SetNodeMark(m_nodes[i].item, FALSE);
}

// Siblings come from the tree control but their marks from m_nodes. The item's own mark is not
// looked at.
BOOL CFilterTreeCtrl::AnySiblingMarked(HTREEITEM item) const {
    for (HTREEITEM s = GetPrevSiblingItem(item); s; s = GetPrevSiblingItem(s))
        if (IsMarked(s)) return TRUE;
    for (HTREEITEM s = GetNextSiblingItem(item); s; s = GetNextSiblingItem(s))
        if (IsMarked(s)) return TRUE;
    return FALSE;
}

void CFilterTreeCtrl::PropagateCheck(HTREEITEM item, BOOL state) {
    if (!item) return;
    if (state) {
        for (HTREEITEM i = item; i; i = GetParentItem(i))
            SetNodeCheck(i, TRUE);
        return;
    }
    // The subtree below the item, in pre-order.
    std::vector<HTREEITEM> subtree;
    AppendSubtree(item, subtree);
    // AppendSubtree puts the item itself first. It is taken out here because the upward loop below
    // clears it.
    subtree.erase(subtree.begin());
    for (HTREEITEM i : subtree)
        SetNodeCheck(i, FALSE);
    // Clears upward until a level still has another marked child. Clearing Time while Frame No is
    // marked stops at once and Range stays on; if Frame No is off too, Range is cleared, and then
    // the root unless Device or Data is marked.
    for (HTREEITEM i = item; i; i = GetParentItem(i)) {
        SetNodeCheck(i, FALSE);
        if (AnySiblingMarked(i)) break;
    }
}

// Index 0, the root, is skipped; it becomes marked through any active level below it.
// PropagateCheck also writes the words of the ancestors, so a record with Time on but Range off
// ends up with Range and the root on.
void CFilterTreeCtrl::ChecksFromSettings() {
    for (int i = 1; i < m_count; ++i)
        if (m_nodes[i].active.Get()) PropagateCheck(m_nodes[i].item, TRUE);
}

void CFilterTreeCtrl::AppendSubtree(HTREEITEM item, std::vector<HTREEITEM>& out) const {
    out.push_back(item);
    for (HTREEITEM c = GetChildItem(item); c; c = GetNextSiblingItem(c))
        AppendSubtree(c, out);
}

std::vector<HTREEITEM> CFilterTreeCtrl::PreOrder() const {
    std::vector<HTREEITEM> out;
    if (HTREEITEM root = GetRootItem()) AppendSubtree(root, out);
    return out;
}

void CFilterTreeCtrl::SaveState() {
    if (!m_states) return;
    int k = 0;
    for (HTREEITEM item : PreOrder()) {
        if (k >= kFilterTreeStates) break;
        FILTER_TREE_STATE& entry = m_states[k++];
        CString text = GetItemText(item);
        // Zeroing first leaves a NUL after the at most 127 copied units and no rest of a longer
        // earlier text.
        std::memset(entry.text, 0, sizeof entry.text);
        std::memcpy(entry.text, LPCWSTR(text), size_t(std::min(text.GetLength(), 127)) * sizeof(WCHAR));
        entry.checked = IsMarked(item) ? 1 : 0;
        entry.expanded = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) ? 1 : 0;
    }
}

// Walks items and entries side by side: the item moves on in every pass, the entry only on a
// match. With items A, B, C and entries A, C, item B is passed over and C takes the second entry.
// SetNodeCheck also writes the active word of each matched item, but parents and children are not
// adjusted.
void CFilterTreeCtrl::ApplyState() {
    if (!m_states) return;
    std::vector<HTREEITEM> items = PreOrder();
    if (items.empty()) return;
    int k = 0;
    if (SameText(GetItemText(items[0]), m_states[0].text)) {
        SetNodeCheck(items[0], m_states[0].checked);
        k = 1;
    }
    for (size_t i = 1; i < items.size() && k < kFilterTreeStates; ++i) {
        // An entry with an empty text matches no titled item, so k stays there and the remaining
        // items keep their marks.
        if (!SameText(GetItemText(items[i]), m_states[k].text)) continue;
        SetNodeCheck(items[i], m_states[k].checked);
        ++k;
    }
}

// A click on a state icon and the space key would change a mark in the
// tree itself; only the pages may do that.
void CFilterTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    UINT flags = 0;
    HitTest(point, &flags);
    if (flags & TVHT_ONITEMSTATEICON) return;
    CTreeCtrl::OnLButtonDown(nFlags, point);
}

// Windows sends a pressed space as WM_KEYDOWN and then as WM_CHAR, so both this handler and OnChar
// have to drop it.
void CFilterTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_SPACE) return;
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CFilterTreeCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == ' ') return;
    CTreeCtrl::OnChar(nChar, nRepCnt, nFlags);
}

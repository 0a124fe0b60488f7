/*
 * Holds the nodes behind the tree items, which edit a working configuration against a reference
 * copy. A root owns both copies, a block node points at one record in each, and a group passes
 * calls on to its children. Apply copies the working side to the reference, Discard copies it
 * back, and IsModified compares the two. When a root replaces a configuration or stores its page,
 * it finds the block nodes' records again by their position in the list. Destructors undo the
 * links in both directions, so a node and its group or root may go in either order.
 */
#include "hcfgtreenode.h"

#include "win/shown_path.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

int BlockLength(const tagSTF_RUBRIC* pBlock) {
    return pBlock ? pBlock->wLength : 0;
}
// The records of a record list, in order.
std::vector<tagSTF_RUBRIC*> Records(const CStructFile& file) {
    std::vector<tagSTF_RUBRIC*> records;
    for (BYTE* record = file.NextRecord(nullptr); record; record = file.NextRecord(record))
        records.push_back(reinterpret_cast<tagSTF_RUBRIC*>(record));
    return records;
}
// The record at a position; null beyond the list's end.
tagSTF_RUBRIC* RecordAt(const std::vector<tagSTF_RUBRIC*>& records, int position) {
    // A node that AddBlockNode could not place has position -1 and so gets null here.
    return position >= 0 && (size_t)position < records.size() ? records[(size_t)position] : nullptr;
}
// memcmp's sign as -1, 0 or 1.
int Compare(const void* a, const void* b, size_t n) {
    // A length of 0 skips memcmp and counts as equal; a result of -7 becomes 0 - 1 = -1.
    const int c = n ? std::memcmp(a, b, n) : 0;
    return (c > 0) - (c < 0);
}

} // namespace

// ---- any node -----------------------------------------------------------------------------

CHcfgTreeNode::~CHcfgTreeNode() {
    // Without this the group's child list would keep a pointer to a freed node.
    if (m_pParentGroup) m_pParentGroup->RemoveChild(this);
    DestroyPage();
}

void CHcfgTreeNode::DestroyPage() {
    if (!m_pPage) return;
    CHcfgNodeDialog* page = m_pPage;
    // Cleared before the window goes, so a message handled during DestroyWindow finds no page
    // here.
    m_pPage = nullptr;
    if (page->GetSafeHwnd()) page->DestroyWindow();
    delete page;
}

void CHcfgTreeNode::TransferPage(BOOL bSave) {
    if (m_pPage) m_pPage->Transfer(bSave);
}

// ---- block nodes -------------------------------------------------------------------------

CHcfgBlockNode::CHcfgBlockNode(const RUBRIC_TABLE& table, tagSTF_RUBRIC* pRefBlock, tagSTF_RUBRIC* pBlock,
                               CHxcfgConfigWrap* pConfig, CONFIG_FEATURE_FLAGS* pFlags)
    : m_pRefBlock(pRefBlock), m_pBlock(pBlock), m_pConfig(pConfig), m_pFlags(pFlags), m_Table(table),
      m_nRow(pBlock ? FindRubricRow(table, pBlock) : 0) {}

CHcfgBlockNode::~CHcfgBlockNode() {
    if (m_pRoot) m_pRoot->RemoveBlockNode(this);
}

// With bCreate FALSE this only returns the present page, which may be null. With TRUE the member
// is overwritten, so an earlier page must already have gone through DestroyPage.
CHcfgNodeDialog* CHcfgBlockNode::CreatePage(BOOL bCreate, CWnd* pParent) {
    if (!bCreate) return m_pPage;
    // Row 0, the row of an unknown block, is used like the others and so needs a page function as
    // well.
    m_pPage =
        m_pBlock ? m_Table.pRows[m_nRow].pfnCreatePage(pParent, m_pBlock, m_pConfig, m_pFlags) : nullptr;
    return m_pPage;
}

void CHcfgBlockNode::GetText(CString& text) {
    if (m_pBlock)
        m_Table.pRows[m_nRow].pfnGetTitle(text, m_pBlock);
    else
        text.Empty();
}

void CHcfgBlockNode::UpdatePage(BOOL bSave) {
    TransferPage(bSave);
}

// The shorter length bounds the copy: with records of 40 and 36 bytes, 36 are copied, so neither
// is overrun. Equal pointers are left out because memcpy does not allow overlapping ranges.
void CHcfgBlockNode::Discard() {
    if (m_pBlock && m_pRefBlock && m_pBlock != m_pRefBlock)
        std::memcpy(m_pBlock, m_pRefBlock, (size_t)std::min(BlockLength(m_pBlock), BlockLength(m_pRefBlock)));
}

// The same bounded copy as in Discard, from the working block to the reference.
void CHcfgBlockNode::Apply() {
    if (m_pBlock && m_pRefBlock && m_pBlock != m_pRefBlock)
        std::memcpy(m_pRefBlock, m_pBlock, (size_t)std::min(BlockLength(m_pBlock), BlockLength(m_pRefBlock)));
}

int CHcfgBlockNode::IsModified() {
    // With one block of the pair absent the node counts as modified (1), with both absent as
    // unmodified (0).
    if (!m_pBlock || !m_pRefBlock) return m_pBlock != m_pRefBlock;
    const int length = BlockLength(m_pBlock), refLength = BlockLength(m_pRefBlock);
    if (length != refLength) return length < refLength ? -1 : 1;
    return Compare(m_pBlock, m_pRefBlock, (size_t)length);
}

// An open block page holds its own block pointer and would go on editing the old body, so it is
// moved along. The cast gives null for no page or another kind of page.
void CHcfgBlockNode::Repoint(tagSTF_RUBRIC* pRefBlock, tagSTF_RUBRIC* pBlock) {
    m_pRefBlock = pRefBlock;
    m_pBlock = pBlock;
    if (auto* page = dynamic_cast<CHcfgRbrcNodeDialog*>(m_pPage)) page->m_pBlock = m_pBlock;
}

// ---- groups --------------------------------------------------------------------------------

CHcfgGroupNode::CHcfgGroupNode(const CHxcfgConfigWrap* /*pImage*/, const CString& name) : m_strName(name) {}

// Children that outlive the group lose their link to it; otherwise their destructors would call
// RemoveChild on a freed group.
CHcfgGroupNode::~CHcfgGroupNode() {
    for (POSITION pos = m_Children.GetHeadPosition(); pos;)
        m_Children.GetNext(pos)->m_pParentGroup = nullptr;
    m_Children.RemoveAll();
}

CHcfgNodeDialog* CHcfgGroupNode::CreatePage(BOOL bCreate, CWnd* pParent) {
    // The page gets the address of the child list, not a copy, so it sees children added or
    // removed later.
    if (bCreate) m_pPage = HcfgCreateGroupPage(pParent, m_strName, &m_Children);
    return m_pPage;
}

void CHcfgGroupNode::GetText(CString& text) {
    text = m_strName;
}

void CHcfgGroupNode::UpdatePage(BOOL bSave) {
    for (POSITION pos = m_Children.GetHeadPosition(); pos;)
        m_Children.GetNext(pos)->UpdatePage(bSave);
}

void CHcfgGroupNode::Discard() {
    for (POSITION pos = m_Children.GetHeadPosition(); pos;) {
        CHcfgTreeNode* child = m_Children.GetNext(pos);
        if (child->IsModified()) child->Discard();
    }
}

void CHcfgGroupNode::Apply() {
    for (POSITION pos = m_Children.GetHeadPosition(); pos;) {
        CHcfgTreeNode* child = m_Children.GetNext(pos);
        if (child->IsModified()) child->Apply();
    }
}

// Stops at the first modified child and gives only 0 or 1, without the sign that blocks and roots
// return.
int CHcfgGroupNode::IsModified() {
    for (POSITION pos = m_Children.GetHeadPosition(); pos;)
        if (m_Children.GetNext(pos)->IsModified()) return 1;
    return 0;
}

void CHcfgGroupNode::RemoveChild(CHcfgTreeNode* pChild) {
    if (POSITION pos = m_Children.Find(pChild)) m_Children.RemoveAt(pos);
}

void CHcfgGroupNode::SetName(CString name) {
    m_strName = name;
}

// The child must not be in a group yet: its single back link is overwritten, and its destructor
// would then leave the entry in the old group's list.
void CHcfgGroupNode::AddChild(CHcfgTreeNode* pChild) {
    if (!pChild) return;
    m_Children.AddTail(pChild);
    pChild->m_pParentGroup = this;
}

// ---- roots ---------------------------------------------------------------------------------

CHcfgConfigNode::CHcfgConfigNode(const CHxcfgConfigWrap* pImage) {
    if (pImage) m_WorkConfig = *pImage;
    // Taken from the working copy, not from pImage, so the two sides match even when no image was
    // given.
    m_RefConfig = m_WorkConfig;
}

// Block nodes that outlive the root must not call RemoveBlockNode on it from their destructors.
CHcfgConfigNode::~CHcfgConfigNode() {
    for (POSITION pos = m_BlockNodes.GetHeadPosition(); pos;)
        m_BlockNodes.GetNext(pos)->m_pRoot = nullptr;
    m_BlockNodes.RemoveAll();
}

CHcfgNodeDialog* CHcfgConfigNode::CreatePage(BOOL bCreate, CWnd* pParent) {
    if (bCreate) m_pPage = HcfgCreateConfigPage(pParent, &m_WorkConfig);
    return m_pPage;
}

void CHcfgConfigNode::GetText(CString& text) {
    // The name is the configuration's file: shown with "/" between folders.
    text = CString(qx::ShownPath(m_WorkConfig.m_strName.GetString()).c_str());
}

void CHcfgConfigNode::UpdatePage(BOOL bSave) {
    TransferPage(bSave);
    // A stored comment changes the text item's length, which moves every
    // record of the working copy.
    if (bSave && m_pPage) RepointBlockNodes();
}

// The assignment replaces the working body, so the block nodes' pointers into it have to be found
// again.
void CHcfgConfigNode::Discard() {
    m_WorkConfig = m_RefConfig;
    RepointBlockNodes();
}

// Here the reference body is replaced, which concerns the block nodes' m_pRefBlock.
void CHcfgConfigNode::Apply() {
    m_RefConfig = m_WorkConfig;
    RepointBlockNodes();
}

int CHcfgConfigNode::IsModified() {
    const BYTE* work = m_WorkConfig.GetBody();
    const BYTE* ref = m_RefConfig.GetBody();
    if (!work || !ref) return work != ref;
    const DWORD workLength = m_WorkConfig.GetBodyLength(), refLength = m_RefConfig.GetBodyLength();
    if (workLength != refLength) return workLength < refLength ? -1 : 1;
    // The compare runs 4 bytes past the reported length, so both bodies must be readable that far.
    return Compare(work, ref, (size_t)refLength + 4);
}

// Records the block's position in the working list, since its address does not survive a replaced
// body.
void CHcfgConfigNode::AddBlockNode(CHcfgBlockNode* pNode) {
    if (!pNode) return;
    const BYTE* target = reinterpret_cast<const BYTE*>(pNode->m_pBlock);
    int position = 0;
    const BYTE* record = m_WorkConfig.NextRecord(nullptr);
    // Records lie in ascending order in the body: one behind the last added
    // is searched from there.
    if (m_pLastAdded && target > m_pLastAdded) {
        record = m_pLastAdded;
        position = m_nLastAdded;
    }
    // With the last added record at position 1, a target directly behind it is found in one step
    // as position 2; a target at or before the last one is searched from position 0.
    while (record && record != target) {
        record = m_WorkConfig.NextRecord(record);
        ++position;
    }
    // A block that is not itself a record of the list gets -1, and the next RepointBlockNodes sets
    // both its pointers to null.
    pNode->m_nRecord = record ? position : -1;
    if (record) {
        m_pLastAdded = record;
        m_nLastAdded = position;
    }
    pNode->m_pRoot = this;
    m_BlockNodes.AddTail(pNode);
}

void CHcfgConfigNode::RemoveBlockNode(CHcfgBlockNode* pNode) {
    // The search start kept by AddBlockNode is a record, not a node, so it stays valid.
    if (POSITION pos = m_BlockNodes.Find(pNode)) m_BlockNodes.RemoveAt(pos);
}

std::vector<tagSTF_RUBRIC*> CHcfgConfigNode::WorkRecords() const {
    return Records(m_WorkConfig);
}

// Relies on both copies holding the same records in the same order; only their lengths and
// addresses may differ.
void CHcfgConfigNode::RepointBlockNodes() {
    // The remembered record may lie in the old body, so the next AddBlockNode starts again from
    // the head of the list.
    m_pLastAdded = nullptr;
    m_nLastAdded = -1;
    // Each list is walked once, not once a node.
    const std::vector<tagSTF_RUBRIC*> reference = Records(m_RefConfig), working = Records(m_WorkConfig);
    for (POSITION pos = m_BlockNodes.GetHeadPosition(); pos;) {
        CHcfgBlockNode* node = m_BlockNodes.GetNext(pos);
        node->Repoint(RecordAt(reference, node->m_nRecord), RecordAt(working, node->m_nRecord));
    }
}

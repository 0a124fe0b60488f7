// The nodes of the configuration tree. Every tree item carries one node; a
// block node stands for one record of a configuration and compares, applies
// and discards it between the working and the reference copy that its root
// holds. A group node lists the block nodes below it; the root node owns the
// two copies.
#pragma once

#include "configarray.h"
#include "hcfgnodedialog.h"
#include "hcfgprofilenames.h"
#include "hxcfgconfigwrap.h"
#include "rubricregistry.h"

#include "mfc/coll_list.h"

#include <afxcmn.h>

#include <vector>

class CHcfgTreeCtrl;
class CHcfgGroupNode;
class CHcfgConfigNode;

class CHcfgTreeNode {
public:
    CHcfgTreeNode() = default;
    CHcfgTreeNode(const CHcfgTreeNode&) = delete;
    CHcfgTreeNode& operator=(const CHcfgTreeNode&) = delete;
    // Leaves its group's list and destroys its page.
    virtual ~CHcfgTreeNode();

    // bCreate: makes a new page as a child of pParent (the caller has
    // destroyed the previous one) and keeps it; else the current page.
    virtual CHcfgNodeDialog* CreatePage(BOOL bCreate, CWnd* pParent) = 0;
    virtual void GetText(CString& text) = 0;
    // The page's Transfer with bSave, when there is a page.
    virtual void UpdatePage(BOOL bSave) = 0;
    virtual void Discard() = 0;
    virtual void Apply() = 0;
    // Non-zero when the working state differs from the reference.
    virtual int IsModified() = 0;
    virtual void RemoveChild(CHcfgTreeNode* /*pChild*/) {}

    // Destroys the page's window and deletes it.
    void DestroyPage();

    CHcfgTreeCtrl* m_pTree = nullptr;
    HTREEITEM m_hItem = nullptr;
    CHcfgGroupNode* m_pParentGroup = nullptr;
    CHcfgNodeDialog* m_pPage = nullptr;

protected:
    // The shared UpdatePage of nodes that show one page.
    void TransferPage(BOOL bSave);
};

// A block of the configuration: the record at one position of the list of
// both copies. Its page and text come from its row of the block-type table.
class CHcfgBlockNode : public CHcfgTreeNode {
public:
    ~CHcfgBlockNode() override;

    CHcfgNodeDialog* CreatePage(BOOL bCreate, CWnd* pParent) override;
    void GetText(CString& text) override;
    void UpdatePage(BOOL bSave) override;
    void Discard() override;
    void Apply() override;
    int IsModified() override;

    // Points the node (and its page) to its records in the two copies: those
    // at its position, null where a copy no longer holds that position.
    void Repoint(tagSTF_RUBRIC* pRefBlock, tagSTF_RUBRIC* pBlock);

    tagSTF_RUBRIC* m_pRefBlock;
    tagSTF_RUBRIC* m_pBlock;
    CHxcfgConfigWrap* m_pConfig;
    CONFIG_FEATURE_FLAGS* m_pFlags;
    const RUBRIC_TABLE& m_Table;
    int m_nRow;                         // row of m_Table; 0 for a block the table does not know
    CHcfgConfigNode* m_pRoot = nullptr; // the root that re-points the node
    int m_nRecord = -1;                 // position in the record lists

protected:
    CHcfgBlockNode(const RUBRIC_TABLE& table, tagSTF_RUBRIC* pRefBlock, tagSTF_RUBRIC* pBlock,
                   CHxcfgConfigWrap* pConfig, CONFIG_FEATURE_FLAGS* pFlags);
};

#define HCFG_BLOCK_NODE(cls, tableIndex)                                                                     \
    class cls : public CHcfgBlockNode {                                                                      \
    public:                                                                                                  \
        cls(tagSTF_RUBRIC* pRefBlock, tagSTF_RUBRIC* pBlock, CHxcfgConfigWrap* pConfig,                      \
            CONFIG_FEATURE_FLAGS* pFlags)                                                                    \
            : CHcfgBlockNode(RubricTables[tableIndex], pRefBlock, pBlock, pConfig, pFlags) {}                \
    };
HCFG_BLOCK_NODE(CHcfgRubricNode, 0)     // top-level blocks
HCFG_BLOCK_NODE(CHcfgAdslSubRubNode, 1) // access-profile sub-blocks (0xa5)
HCFG_BLOCK_NODE(CHcfgVoipSubRubNode, 2) // VoIP-profile sub-blocks (0xa0)
HCFG_BLOCK_NODE(CHcfgVLSubRubNode, 3)   // virtual-line sub-blocks (0xf9)
HCFG_BLOCK_NODE(CHcfgRfcSubRubNode, 4)  // RFC 2544 profile sub-blocks (0x10d)
#undef HCFG_BLOCK_NODE

using CHcfgNodeList = CList<CHcfgTreeNode*, CHcfgTreeNode*>;

// A grouping item: its name and the block nodes directly below it.
class CHcfgGroupNode : public CHcfgTreeNode {
public:
    CHcfgGroupNode(const CHxcfgConfigWrap* pImage, const CString& name);
    ~CHcfgGroupNode() override;

    CHcfgNodeDialog* CreatePage(BOOL bCreate, CWnd* pParent) override;
    void GetText(CString& text) override;
    // Every child's UpdatePage.
    void UpdatePage(BOOL bSave) override;
    // Discard and Apply reach the modified children only.
    void Discard() override;
    void Apply() override;
    int IsModified() override;
    void RemoveChild(CHcfgTreeNode* pChild) override;
    virtual void SetName(CString name);

    void AddChild(CHcfgTreeNode* pChild);

    CString m_strName;
    CHcfgNodeList m_Children{10};
};

// The root of one configuration: its reference and working copies.
class CHcfgConfigNode : public CHcfgTreeNode {
public:
    explicit CHcfgConfigNode(const CHxcfgConfigWrap* pImage);
    ~CHcfgConfigNode() override;

    CHcfgNodeDialog* CreatePage(BOOL bCreate, CWnd* pParent) override;
    void GetText(CString& text) override;
    void UpdatePage(BOOL bSave) override;
    // The whole copy; the block nodes are re-pointed afterwards, since a
    // body of another length may have moved the records.
    void Discard() override;
    void Apply() override;
    // Compares the bodies: lengths first, then the bytes.
    int IsModified() override;

    // Makes the node one of the root's block nodes at its record position
    // (found from its working block); the node leaves on its destruction.
    void AddBlockNode(CHcfgBlockNode* pNode);
    void RemoveBlockNode(CHcfgBlockNode* pNode);
    // Points every block node to the records at its position in both copies.
    void RepointBlockNodes();
    // The records of the working copy, in order.
    std::vector<tagSTF_RUBRIC*> WorkRecords() const;

    CHxcfgConfigWrap m_RefConfig;
    CHxcfgConfigWrap m_WorkConfig;
    // What the tester of this configuration offers; its block nodes and
    // pages read these.
    CONFIG_FEATURE_FLAGS m_Flags{};
    // The profile groups the build made below this root.
    HcfgProfileSlots m_ProfileSlots;

private:
    CList<CHcfgBlockNode*, CHcfgBlockNode*> m_BlockNodes{10};
    // The record the last node was added at and its position: the build
    // adds nodes in record order, so each search goes on from there. Reset
    // whenever the bodies change.
    const BYTE* m_pLastAdded = nullptr;
    int m_nLastAdded = -1;
};

// The pages of roots and groups, made by the editor's dialogs: a page for
// the working copy of a configuration, and one for a group's children.
// Null when the page cannot be made.
CHcfgNodeDialog* HcfgCreateConfigPage(CWnd* pParent, CHxcfgConfigWrap* pConfig);
CHcfgNodeDialog* HcfgCreateGroupPage(CWnd* pParent, const CString& name, CHcfgNodeList* pChildren);

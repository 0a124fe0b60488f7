// CFilterTreeCtrl: the editor's tree of filter levels. Each node stands for
// one level of FILTER_SETTINGS and its mark is that level's active word: the
// tree writes the word whenever it changes a mark. A level can only be on
// while every level above it is on (PropagateCheck). The user cannot change
// a mark in the tree itself; the pages' "filter active" boxes do.
#pragma once

#include "filter_settings.h"
#include "record_words.h"
#include "filter_tree_state.h"

#include <afxcmn.h>
#include <afxwin.h>

#include <vector>

class CFilterTreeCtrl : public CTreeCtrl {
public:
    static constexpr int kMaxNodes = 128;
    // Images of the marks in the editor's image list.
    static constexpr int kImageMarked = 1, kImageUnmarked = 2;

    struct Node {
        UINT titleId = 0;
        CString text;
        HTREEITEM item = nullptr;
        HTREEITEM parent = nullptr;
        BOOL mark = FALSE;
        RecordWord active; // the node's active word in the working copy
    };

    // The host's array of kFilterTreeStates entries (may be null).
    void SetStateArray(FILTER_TREE_STATE* states) { m_states = states; }

    // Builds the whole tree for the record's protocol byte (ISDN or V5);
    // FALSE when a node cannot be inserted.
    BOOL Build(FILTER_SETTINGS* settings);
    // Inserts a node as the last child of parent, expanded when it is a
    // parent and the state entry of its insertion index says so; writes the
    // node's index + 1 into the handle word (a 32-bit stand-in for the
    // item handle: no reader uses it) and shows it unmarked.
    HTREEITEM AddNode(HTREEITEM parent, UINT titleId, BOOL isParent, RecordWord active, RecordWord handle);

    // Mark and image, the node's mark and its active word.
    void SetNodeCheck(HTREEITEM item, BOOL state);
    // Mark and image only; the record is not touched.
    void SetNodeMark(HTREEITEM item, BOOL state);
    void ClearAllChecks();
    void ClearAllMarks();
    // On: the item and its ancestors; off: its subtree, then the item and
    // each ancestor whose children are no longer marked.
    void PropagateCheck(HTREEITEM item, BOOL state);
    // Marks from the active words (nodes are only marked here).
    void ChecksFromSettings();
    // The host's array from the tree, one entry per item in pre-order.
    void SaveState();
    // Marks from the host's array, matching entries to items by text.
    void ApplyState();
    // Whether the host's array holds a saved state (its first entry has a text).
    BOOL HasSavedState() const { return m_states && m_states[0].text[0] != 0; }

    int GetNodeCount() const { return m_count; }
    const Node* FindNode(HTREEITEM item) const;
    BOOL IsMarked(HTREEITEM item) const;
    // Items in pre-order from the root.
    std::vector<HTREEITEM> PreOrder() const;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    Node* NodeOf(HTREEITEM item);
    void ShowMark(HTREEITEM item, BOOL state);
    BOOL AnySiblingMarked(HTREEITEM item) const;
    void AppendSubtree(HTREEITEM item, std::vector<HTREEITEM>& out) const;

    Node m_nodes[kMaxNodes];
    int m_count = 0;
    FILTER_TREE_STATE* m_states = nullptr;
};

// What the tree does with its roots: pages of the selected item, labels,
// the live configuration from the host, configuration files of the
// directory, apply, discard, save and write.
#include "hcfgtreectrl.h"
#include "hcfgframeresource.h"
#include "hcfgpagehelpers.h"
#include "mfc/message_box_for.h"
#include "mfc/file_failure.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr UINT IDS_WILL_BE_WRITTEN = 32804, IDS_SAVE_WITHOUT_PROMPT = 32805;

bool EndsWithHcf(const CString& name) {
    return name.GetLength() >= 4 && name.Right(4).CompareNoCase(u".hcf") == 0;
}

} // namespace

CHcfgConfigNode* CHcfgTreeCtrl::RootNodeOf(HTREEITEM hItem) const {
    return dynamic_cast<CHcfgConfigNode*>(NodeOf(GetRootOf(hItem)));
}

void CHcfgTreeCtrl::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    HTREEITEM item = reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem;
    if (!item) {
        ShowDefaultPage(TRUE);
        m_strPath.Empty();
    } else {
        ShowItemPage(item);
    }
    *pResult = -1;
}

void CHcfgTreeCtrl::CloseItemPage(BOOL bSave) {
    if (!m_hCurItem || !m_pCurNode) return;
    CHcfgTreeNode* node = m_pCurNode;
    if (bSave) node->UpdatePage(TRUE);
    HTREEITEM item = m_hCurItem;
    m_hCurItem = nullptr;
    m_pCurNode = nullptr;
    m_pCurPage = nullptr;
    node->DestroyPage();
    if (bSave) RefreshLabels(GetRootOf(item));
}

CString CHcfgTreeCtrl::PathOf(HTREEITEM hItem) const {
    CString path;
    for (HTREEITEM i = hItem; i; i = GetParentItem(i))
        path = GetItemText(i) + u"/" + path;
    return path;
}

void CHcfgTreeCtrl::RefreshPath() {
    const CString path = PathOf(GetSelectedItem());
    if (path == m_strPath) return;
    m_strPath = path;
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_HCFG_PATH_CHANGED);
}

void CHcfgTreeCtrl::ShowItemPage(HTREEITEM hItem) {
    CHcfgTreeNode* node = NodeOf(hItem);
    if (node || !hItem) {
        // The page going refreshes the labels the path is made of.
        CloseItemPage();
        ShowDefaultPage(FALSE);
    }
    m_strPath = PathOf(hItem);
    if (!node || !m_pPane) return;
    m_pCurPage = node->CreatePage(TRUE, m_pPane);
    if (!m_pCurPage) return;
    m_pCurPage->FitToParent(TRUE);
    m_pCurPage->ShowWindow(SW_SHOW);
    m_hCurItem = hItem;
    m_pCurNode = node;
}

void CHcfgTreeCtrl::RefreshLabel(HTREEITEM hItem) {
    CHcfgTreeNode* node = NodeOf(hItem);
    if (!node) return;
    CString text;
    node->GetText(text);
    if (hItem == m_hLiveRoot && text.GetLength() > kRootTextMax) text = u"..." + text.Right(kRootTextTail);
    node->UpdatePage(FALSE);
    if (node->IsModified()) text += u" *";
    SetItemText(hItem, text);
}

void CHcfgTreeCtrl::RefreshLabels(HTREEITEM hFrom) {
    RefreshLabelsFrom(hFrom);
    RefreshPath();
}

void CHcfgTreeCtrl::RefreshLabelsFrom(HTREEITEM hFrom) {
    for (HTREEITEM item = hFrom; item; item = GetNextSiblingItem(item)) {
        if (HTREEITEM child = GetChildItem(item)) RefreshLabelsFrom(child);
        RefreshLabel(item);
    }
}

void CHcfgTreeCtrl::SaveShownPage() {
    if (m_pCurNode) m_pCurNode->UpdatePage(TRUE);
}

BOOL CHcfgTreeCtrl::IsAnyModified() {
    for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root)) {
        CHcfgTreeNode* node = NodeOf(root);
        if (!node) return FALSE;
        if (node->IsModified()) return TRUE;
    }
    return FALSE;
}

void CHcfgTreeCtrl::ReloadLive() {
    if (m_hLiveRoot) {
        HTREEITEM old = m_hLiveRoot;
        m_hLiveRoot = nullptr;
        DeleteRoot(old, TRUE);
    }
    if (m_pContext && m_pfnReread)
        m_pfnReread(m_pContext);
    else
        MessageBeep(MB_OK);
}

void CHcfgTreeCtrl::Rescan() {
    if (m_nTreeOption == 1 && m_hLiveRoot) {
        HTREEITEM old = m_hLiveRoot;
        m_hLiveRoot = nullptr;
        DeleteRoot(old, TRUE);
    }
    // Files whose edits could not be saved stay in the tree with them.
    std::vector<CString> kept;
    for (HTREEITEM root = GetRootItem(); root;) {
        HTREEITEM next = GetNextSiblingItem(root);
        if (root != m_hLiveRoot) {
            if (KeepUnsavedFile(root))
                kept.push_back(RootNodeOf(root)->m_WorkConfig.GetPathW());
            else
                DeleteRoot(root);
        }
        root = next;
    }
    if (m_nTreeOption != 1 && !m_hLiveRoot) ReloadLive();
    if (m_nTreeOption != 2) ScanConfigDir(nullptr, kept);
}

BOOL CHcfgTreeCtrl::KeepUnsavedFile(HTREEITEM hRoot) {
    // A file's edits would be lost with its root: offer to save them. A
    // save that fails keeps the root, modified.
    CHcfgConfigNode* node = dynamic_cast<CHcfgConfigNode*>(NodeOf(hRoot));
    if (!node || !node->IsModified() ||
        qx::MessageBoxFor(this, Loaded(IDS_HCFG_SAVE_CHANGES), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    return !SaveRoot(node);
}

BOOL CHcfgTreeCtrl::ScanConfigDir(LPCWSTR pszDir, const std::vector<CString>& skip) {
    if (pszDir) m_strConfigDir = pszDir;
    std::vector<CString> paths;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(m_strConfigDir + u"*", &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const CString name = found.cFileName;
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && EndsWithHcf(name))
                paths.push_back(m_strConfigDir + name);
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    for (const CString& path : paths) {
        if (std::find(skip.begin(), skip.end(), path) != skip.end()) continue;
        CHxcfgConfigWrap file;
        if (!file.LoadFile(static_cast<LPCWSTR>(path))) continue;
        CString name = file.GetPathW();
        const int slash = std::max(name.ReverseFind(u'/'), name.ReverseFind(u'\\'));
        file.m_strName = name.Mid(slash + 1);
        BuildTree(&file, FALSE);
    }
    return TRUE;
}

BOOL CHcfgTreeCtrl::SaveRoot(CHcfgConfigNode* pRoot) {
    CHxcfgConfigWrap& work = pRoot->m_WorkConfig;
    return SaveConfigAs(work, work.GetPathW());
}

BOOL CHcfgTreeCtrl::SaveConfigAs(CHxcfgConfigWrap& config, const CString& path) {
    if (config.Save(static_cast<LPCWSTR>(path))) return TRUE;
    // The user learns which file was not written and why; the file that was
    // there stays as it was.
    const LONG error = LONG(::GetLastError());
    ShowFileFailure(this, error, path);
    return FALSE;
}

BOOL CHcfgTreeCtrl::WriteToTester(CHxcfgConfigWrap& config) {
    CString question;
    question.Format(Loaded(IDS_WILL_BE_WRITTEN), static_cast<LPCWSTR>(config.m_strName));
    if (qx::MessageBoxFor(this, question, MB_OKCANCEL) != IDOK) return FALSE;
    if (m_pContext && m_pfnWrite && config.GetBody())
        m_pfnWrite(m_pContext, config.GetBodyLength() + 4, config.GetBody());
    else
        MessageBeep(MB_OK);
    return TRUE;
}

void CHcfgTreeCtrl::OnApply() {
    HTREEITEM item = m_hCmdItem;
    m_hCmdItem = nullptr;
    CHcfgTreeNode* node = NodeOf(item);
    CHcfgConfigNode* root = RootNodeOf(item);
    if (!node || !root) return;
    // What the shown page holds is applied too.
    SaveShownPage();
    RefreshLabels(GetRootOf(item));
    if (GetRootOf(item) == m_hLiveRoot) {
        node->Apply();
        WriteToTester(root->m_WorkConfig);
    } else if (qx::MessageBoxFor(this, Loaded(IDS_SAVE_WITHOUT_PROMPT), MB_OKCANCEL) == IDOK) {
        // A file that cannot be written keeps its edits unapplied: the
        // reference copy goes back to what it was.
        CHxcfgConfigWrap applied;
        applied = root->m_RefConfig;
        node->Apply();
        if (!SaveRoot(root)) {
            root->m_RefConfig = applied;
            root->RepointBlockNodes();
        }
    }
    RefreshLabels(GetRootOf(item));
}

void CHcfgTreeCtrl::OnDiscard() {
    HTREEITEM item = m_hCmdItem;
    m_hCmdItem = nullptr;
    CHcfgTreeNode* node = NodeOf(item);
    if (!node) return;
    if (item == m_hLiveRoot) {
        DiscardLive();
        return;
    }
    node->Discard();
    RefreshLabels(GetRootOf(item));
}

std::vector<int> CHcfgTreeCtrl::PositionOf(HTREEITEM hItem) const {
    std::vector<int> position;
    for (HTREEITEM item = hItem; item && GetParentItem(item); item = GetParentItem(item)) {
        int index = 0;
        for (HTREEITEM sibling = GetChildItem(GetParentItem(item)); sibling && sibling != item;
             sibling = GetNextSiblingItem(sibling))
            ++index;
        position.insert(position.begin(), index);
    }
    return position;
}

HTREEITEM CHcfgTreeCtrl::ItemAt(HTREEITEM hRoot, const std::vector<int>& position) const {
    HTREEITEM item = hRoot;
    for (int index : position) {
        HTREEITEM child = GetChildItem(item);
        for (int i = 0; child && i < index; ++i)
            child = GetNextSiblingItem(child);
        if (!child) break;
        item = child;
    }
    return item;
}

void CHcfgTreeCtrl::DiscardLive() {
    // The selection within the live root, as positions below it: the same
    // place is selected in the rebuilt root.
    HTREEITEM selected = GetSelectedItem();
    const bool selectedLive = selected && GetRootOf(selected) == m_hLiveRoot;
    const std::vector<int> position = PositionOf(selected);
    // The shown page of the live configuration goes without writing into its
    // block: what it holds is discarded too. The options page stands in
    // while the host builds the root again.
    if (m_hCurItem && GetRootOf(m_hCurItem) == m_hLiveRoot) {
        CloseItemPage(FALSE);
        ShowDefaultPage(TRUE);
    }
    ReloadLive();
    if (m_hLiveRoot) Expand(m_hLiveRoot, TVE_EXPAND);
    if (HTREEITEM again = selectedLive && m_hLiveRoot ? ItemAt(m_hLiveRoot, position) : nullptr)
        SelectItem(again);
    RefreshPath();
}

void CHcfgTreeCtrl::RenameProfileGroups(CHcfgConfigNode* pRoot, BOOL bAllKinds) {
    if (!pRoot) return;
    const std::vector<tagSTF_RUBRIC*> records = pRoot->WorkRecords();
    const auto rename = [&](HcfgProfileKind kind, const auto& slots) {
        for (size_t p = 0; p < slots.size(); ++p) {
            auto* group = dynamic_cast<CHcfgGroupNode*>(NodeOf(slots[p].hGroup));
            if (!group) continue;
            const int at = slots[p].nRecord;
            tagSTF_RUBRIC* block = at >= 0 && (size_t)at < records.size() ? records[(size_t)at] : nullptr;
            if (std::optional<CString> name = HcfgRenamedProfile(kind, (int)p, block)) group->SetName(*name);
        }
    };
    const HcfgProfileSlots& slots = pRoot->m_ProfileSlots;
    rename(HcfgProfileKind::Access, slots.access);
    rename(HcfgProfileKind::Voip, slots.voip);
    if (!bAllKinds) return;
    rename(HcfgProfileKind::VirtualLine, slots.virtualLine);
    rename(HcfgProfileKind::Rfc2544, slots.rfc2544);
}

void CHcfgTreeCtrl::OnSave() {
    HTREEITEM item = m_hCmdItem ? GetRootOf(m_hCmdItem) : GetRootItem();
    m_hCmdItem = nullptr;
    auto* root = dynamic_cast<CHcfgConfigNode*>(NodeOf(item));
    if (!root) return;
    root->UpdatePage(TRUE);
    if (m_pCurNode && RootNodeOf(m_hCurItem) == root) m_pCurNode->UpdatePage(TRUE);
    RenameProfileGroups(root, TRUE);
    // A save that fails applies nothing: every mark stays, and closing
    // asks again.
    if (!SaveRoot(root)) {
        RefreshLabels(GetRootItem());
        return;
    }
    if (auto* live = dynamic_cast<CHcfgConfigNode*>(NodeOf(m_hLiveRoot)); live && live->IsModified())
        live->Apply();
    // What is on disk now is no edit to offer for saving again.
    root->Apply();
    RefreshLabels(GetRootItem());
    // The file's directory becomes the configuration directory.
    CString path = root->m_WorkConfig.GetPathW();
    const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    if (slash >= 0) m_strConfigDir = path.Left(slash + 1);
    Rescan();
}

void CHcfgTreeCtrl::OnWriteConfig() {
    HTREEITEM item = m_hCmdItem;
    m_hCmdItem = nullptr;
    auto* source = dynamic_cast<CHcfgConfigNode*>(NodeOf(item));
    auto* live = dynamic_cast<CHcfgConfigNode*>(NodeOf(m_hLiveRoot));
    if (!source || !live) return;
    if (m_pCurNode) m_pCurNode->UpdatePage(TRUE);
    if (source == live) {
        WriteToTester(live->m_WorkConfig);
        return;
    }
    // Asked first: Cancel leaves the live configuration as it is. On OK the
    // live root is built anew from the file's working copy, so no node
    // points into a replaced body.
    CString question;
    question.Format(Loaded(IDS_WILL_BE_WRITTEN), static_cast<LPCWSTR>(source->m_WorkConfig.m_strName));
    if (qx::MessageBoxFor(this, question, MB_OKCANCEL) != IDOK) return;
    CHxcfgConfigWrap image;
    image = source->m_WorkConfig;
    if (m_hCurItem && GetRootOf(m_hCurItem) == m_hLiveRoot) CloseItemPage();
    BuildTree(&image, TRUE);
    live = dynamic_cast<CHcfgConfigNode*>(NodeOf(m_hLiveRoot));
    if (!live) return;
    CHxcfgConfigWrap& work = live->m_WorkConfig;
    if (m_pContext && m_pfnWrite)
        m_pfnWrite(m_pContext, work.GetBodyLength() + 4, work.GetBody());
    else
        MessageBeep(MB_OK);
}

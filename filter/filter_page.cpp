// The filter page base: creation, the decoder's texts, the check-list
// helpers and the click on a page's "filter active" box.
#include "filter_page.h"

#include "filter_tree.h"

#include "../common/dyndll.h"

#include <afxcmn.h>

#include "mfc/ctrl_checklist.h"

// Shared groundwork for the editor's pages: it turns the decoder's value lists into check-list
// rows and the rows back into pass flags. Filling gives each row its code as item data, and
// storing reads that code back, so the row's position never matters. Row texts come from the
// decoder module, so the decoder must be set before a list is filled. The remaining helpers enable
// controls by record or check-box state and pass a page's active box on to the editor's tree.
CFilterChDlg::CFilterChDlg(UINT nIDTemplate) : m_nTemplateId(nIDTemplate) {}

CFilterChDlg::~CFilterChDlg() = default;

BOOL CFilterChDlg::CreatePage(CWnd* pParent) {
    return CDialog::Create(UINT(m_nTemplateId % 65536), pParent);
}

void CFilterChDlg::BeginModalState() {
    EnableWindow(FALSE);
}

void CFilterChDlg::EndModalState() {
    EnableWindow(TRUE);
}

BOOL CFilterChDlg::LoadDecoderString(LPWSTR buffer, UINT id) const {
    // Emptied first because the list fillers ignore the result: a missing text then gives a row
    // with its code and no name.
    buffer[0] = 0;
    HMODULE module = m_pDecoder ? m_pDecoder->GetModule() : nullptr;
    if (!module) return FALSE;
    return ::LoadStringW(module, id, buffer, kDecoderStringUnits) > 0;
}

void CFilterChDlg::SetAllChecks(CCheckListBox& list, int state) {
    for (int i = 0, n = list.GetCount(); i < n; ++i)
        list.SetCheck(i, state);
}

void CFilterChDlg::InvertChecks(CCheckListBox& list) {
    // Any nonzero state counts as checked, so an indeterminate 2 also becomes 0.
    for (int i = 0, n = list.GetCount(); i < n; ++i)
        list.SetCheck(i, list.GetCheck(i) ? 0 : 1);
}

void CFilterChDlg::EnableByCheck(int checkId, int controlId) {
    if (CWnd* control = GetDlgItem(controlId)) control->EnableWindow(IsDlgButtonChecked(checkId) != 0);
}

void CFilterChDlg::EnableControls(std::initializer_list<int> ids, BOOL enable) {
    for (int id : ids)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
}

BOOL CFilterChDlg::EnableCodesetControls(const FILTER_SETTINGS* s, DWORD pdPass, DWORD regionActive,
                                         CCheckListBox& singleList, CCheckListBox& variableList,
                                         const int (&buttons)[6], BOOL singleExtra, BOOL variableExtra) {
    const BOOL g = s->iPass[0] != 0 && s->sapiPass[0] != 0 && pdPass != 0 && regionActive != 0;
    EnableControls({1063, 1064}, g);
    // A list object not yet attached to a window is skipped, since EnableWindow needs a window.
    if (singleList.GetSafeHwnd()) singleList.EnableWindow(g);
    if (variableList.GetSafeHwnd()) variableList.EnableWindow(g);
    for (int id : buttons)
        EnableControls({id}, g);
    EnableControls({1092}, g && singleExtra);
    EnableControls({1049}, g && variableExtra);
    return TRUE;
}

void CFilterChDlg::SyncTreeCheck(int activeId) {
    const BOOL state = IsDlgButtonChecked(activeId) != 0;
    // The tree is looked for among the page's siblings, going up the Z order from the page; a tree
    // below the page would not be found.
    for (CWnd* w = GetWindow(GW_HWNDPREV); w; w = w->GetWindow(GW_HWNDPREV)) {
        CString text;
        w->GetWindowText(text);
        if (text != u"Tree1") continue;
        // Only a window with a permanent C++ object can pass the cast; otherwise the click changes
        // nothing in the tree.
        auto* tree = dynamic_cast<CFilterTreeCtrl*>(CWnd::FromHandlePermanent(w->GetSafeHwnd()));
        if (tree) tree->PropagateCheck(tree->GetSelectedItem(), state);
        return;
    }
}

void CFilterChDlg::FillCodeList(CCheckListBox& list, const qx::filter::CodeText* codes, BOOL withCode,
                                int maxRows, const std::function<BOOL(unsigned)>& check) {
    list.ResetContent();
    if (!codes) return;
    WCHAR name[kDecoderStringUnits];
    // The bounds are tested before the row is read, so a list without an end row stops at the
    // smaller limit.
    for (int i = 0; i < maxRows && i < qx::filter::kMaxListRows && codes[i].stringId != qx::filter::kListEnd;
         ++i) {
        LoadDecoderString(name, codes[i].stringId);
        CString row;
        if (withCode)
            row.Format(u" %3d   %s", int(codes[i].code), name);
        else
            row.Format(u"  %s", name);
        // In a sorted list box the new row may land anywhere, so the returned index is used, not
        // i.
        int index = list.AddString(row);
        if (index < 0) continue;
        list.SetItemData(index, codes[i].code);
        list.SetCheck(index, check(codes[i].code) ? 1 : 0);
    }
}

// Every flag first gets the mode's base value, then the rows overwrite theirs. With hide set, all
// start at 1 and a checked row of code 8 sets flag 8 to 0; without hide, all start at 0 and it
// becomes 1. Codes without a row therefore pass in hide mode and are dropped in show mode.
void CFilterChDlg::RebuildPassFlags(const RecordWords& flags, BOOL hide, CCheckListBox& list,
                                    const int* extraOn, const int* extraValue, int extras) {
    const unsigned count = flags.Count();
    for (unsigned i = 0; i < count; ++i)
        flags.Set(i, hide ? 1 : 0);
    for (int row = 0, n = list.GetCount(); row < n; ++row) {
        const DWORD_PTR code = list.GetItemData(row);
        if (code >= count) continue;
        const BOOL checked = list.GetCheck(row) != 0;
        flags.Set(code, (hide ? !checked : checked) ? 1 : 0);
    }
    // The extras come last, so a ticked one overrides an unchecked row of the same code. The
    // unsigned cast turns -1 into 4294967295, which the range test rejects.
    for (int i = 0; i < extras; ++i)
        if (extraOn[i] && unsigned(extraValue[i]) < count) flags.Set(unsigned(extraValue[i]), hide ? 0 : 1);
}

void CFilterChDlg::FillElementList(CCheckListBox& list, const qx::filter::IeEntry* entries,
                                   const std::function<BOOL(unsigned)>& check) {
    list.ResetContent();
    if (!entries) return;
    WCHAR name[kDecoderStringUnits];
    for (int i = 0; i < qx::filter::kMaxListRows && entries[i].stringId != qx::filter::kListEnd; ++i) {
        const unsigned code = entries[i].key;
        LoadDecoderString(name, entries[i].stringId);
        CString row;
        row.Format(u" %3d   %s", int(code), name);
        const int index = list.AddString(row);
        if (index < 0) continue;
        list.SetItemData(index, code);
        list.SetCheck(index, check(code) ? 1 : 0);
    }
}

void CFilterChDlg::StoreRowFlags(const RecordWords& flags, CCheckListBox& list) {
    // Where two rows share a code, the later row decides the flag.
    for (int row = 0, n = list.GetCount(); row < n; ++row)
        flags.Set(list.GetItemData(row), list.GetCheck(row) ? 1 : 0);
}

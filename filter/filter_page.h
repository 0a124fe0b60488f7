// CFilterChDlg: the base of every page that the filter editor shows beside
// its tree. A page is a modeless child dialog that edits one block of the
// editor's working copy of FILTER_SETTINGS.
//
// The contract, as the editor drives it: a creator of the page table makes
// the page; the editor sets the decoder binding, creates the window
// (CreatePage), calls LoadFromSettings and shows it. Default and Load call
// LoadFromSettings again on the page shown, which refills itself completely.
// Selecting another node, OK and Save call StoreToSettings; Cancel destroys
// the page without storing.
//
// A page's own class follows one pattern: members mirror its fields and are
// exchanged with the controls (DoDataExchange, whose ranges the framework
// checks when the page stores); LoadFromSettings copies record to members,
// refills lists, exchanges and enables; StoreToSettings exchanges, copies
// members back and rebuilds pass-flag arrays. A value refused by the range
// check is reported by the framework; the page still stores what its members
// hold, and a value out of range is never used as an index.
#pragma once

#include "filter_info.h"
#include "filter_settings.h"
#include "record_words.h"
#include "resource.h"

#include <afxwin.h>

#include <functional>
#include <initializer_list>
#include <vector>

// The codes of an element list and the types of a message list in the record.
inline constexpr unsigned kFilterElementCodes = 128;
inline constexpr unsigned kFilterMessageTypes = 256;

class CDynDLL;
class CCheckListBox;

class CFilterChDlg : public CDialog {
public:
    // Size of the buffer LoadDecoderString fills, in UTF-16 units.
    static constexpr int kDecoderStringUnits = 1024;
    // The All, None and Invers buttons of the two check lists of the message
    // and element pages.
    static constexpr int kListButtons[6] = {IDC_P1051, IDC_P1052, IDC_P1053, IDC_P1085, IDC_P1086, IDC_P1087};

    explicit CFilterChDlg(UINT nIDTemplate);
    ~CFilterChDlg() override;

    // Page to record; TRUE.
    virtual BOOL StoreToSettings(FILTER_SETTINGS* settings) = 0;
    // Record to page: `records` is the trace's record count, `info` the
    // decoder's value lists (tFilterInfo, may be null); TRUE.
    virtual BOOL LoadFromSettings(FILTER_SETTINGS* settings, DWORD records, const void* const* info) = 0;
    // The "filter active" box as last exchanged.
    virtual BOOL IsActive() = 0;
    // A hook after loading; most pages do nothing.
    virtual void AfterLoad(FILTER_SETTINGS* settings) = 0;

    // The host's binding of the decoder library, whose module holds the
    // texts of the value lists.
    void SetDecoder(CDynDLL* decoder) { m_pDecoder = decoder; }
    // Creates the window as a child of pParent from the page's template
    // (the id taken modulo 65536).
    BOOL CreatePage(CWnd* pParent);
    UINT GetTemplateId() const { return m_nTemplateId; }

    // A modal state (a message box or file dialog above the editor)
    // disables the page's own window and its end enables it again.
    void BeginModalState();
    void EndModalState();

    // Loads a string of the decoder's module into a buffer of
    // kDecoderStringUnits units; an empty buffer and FALSE when it is missing.
    BOOL LoadDecoderString(LPWSTR buffer, UINT id) const;
    static void SetAllChecks(CCheckListBox& list, int state);
    static void InvertChecks(CCheckListBox& list);
    // Writes each row's check state (0 or 1) into the flag of its code; the
    // flags of codes no row shows, and codes outside the array, are left.
    static void StoreRowFlags(const RecordWords& flags, CCheckListBox& list);
    // Enables the control exactly when the check box is set.
    void EnableByCheck(int checkId, int controlId);
    // The enabling rule of an information-element codeset page: with G the
    // I pass flag, the SAPI-0 pass flag, the discriminator's pass flag and
    // the region's active word all nonzero, 1063, 1064, both lists and the
    // six buttons follow G; edit 1092 needs in addition the single-octet
    // extra check, edit 1049 the variable extra check. TRUE.
    BOOL EnableCodesetControls(const FILTER_SETTINGS* settings, DWORD pdPass, DWORD regionActive,
                               CCheckListBox& singleList, CCheckListBox& variableList,
                               const int (&buttons)[6], BOOL singleExtra, BOOL variableExtra);

protected:
    // The click on the "filter active" box: marks the editor's selected tree
    // node (the node of this page) by the box, with the tree's propagation.
    void SyncTreeCheck(int activeId = 1039);
    // Enables or disables a list of controls.
    void EnableControls(std::initializer_list<int> ids, BOOL enable);
    // Empties a check list and adds one row per entry of a value list, in
    // list order (or the list box's own sort order): " %3d   %s" with the
    // code and its text from the decoder, or "  %s" with the text only. The
    // code is the row's item data, and the row is checked by check(code).
    // At most maxRows rows.
    void FillCodeList(CCheckListBox& list, const qx::filter::CodeText* codes, BOOL withCode, int maxRows,
                      const std::function<BOOL(unsigned)>& check);
    // Empties a check list and adds one row " %3d   %s" per entry of a
    // variable-length element list, in list order; the identifier is the
    // row's item data, and the row is checked by check(identifier).
    void FillElementList(CCheckListBox& list, const qx::filter::IeEntry* entries,
                         const std::function<BOOL(unsigned)>& check);
    // Rebuilds a pass-flag array from a code list and up to n extra values:
    // show mode clears every flag and sets the checked rows' and the ticked
    // extras'; hide mode sets every flag and clears them. Codes and values
    // outside the array are skipped.
    static void RebuildPassFlags(const RecordWords& flags, BOOL hide, CCheckListBox& list, const int* extraOn,
                                 const int* extraValue, int extras);

    void OnOK() override {}
    void OnCancel() override {}

    UINT m_nTemplateId;
    CDynDLL* m_pDecoder = nullptr;
};

// A page whose "filter active" box is exchanged with m_bActive and whose
// AfterLoad does nothing: most pages.
class CFilterActivePage : public CFilterChDlg {
public:
    using CFilterChDlg::CFilterChDlg;
    BOOL IsActive() override { return m_bActive; }
    void AfterLoad(FILTER_SETTINGS*) override {}

protected:
    int m_bActive = 0;
};

// The operations that a page class defines for itself.
#define DECLARE_FILTER_PAGE()                                                                                \
public:                                                                                                      \
    BOOL StoreToSettings(FILTER_SETTINGS* settings) override;                                                \
    BOOL LoadFromSettings(FILTER_SETTINGS* settings, DWORD records, const void* const* info) override;       \
                                                                                                             \
protected:                                                                                                   \
    void DoDataExchange(CDataExchange* pDX) override;

// Makes a page of the editor's page table.
using FilterPageCreator = CFilterChDlg* (*)();

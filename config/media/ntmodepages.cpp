// SIP NT mode: the mode switches with one switch per account (labelled
// with the account's user name from the first accounts block), and the
// five accounts with their scrambled passwords.
#include "mediapages.h"

#include "hcfgeditorsettings.h"

namespace {

// Edits two blocks of the SIP NT mode: one page holds the mode and a switch per account, the other
// the accounts with user name, password and realm. The first page labels its switches with the
// user names it looks up at each fill, so kAccountNames and the account rows must agree on where a
// name lies. The row tables carry the block offsets, and each finished edit writes the grid back.
constexpr int kAccounts = 5;
// Three fields of 21 bytes, each kNameChars plus one: user name, password and realm.
constexpr int kAccountSize = 63;
constexpr int kNameChars = 20;

const HcfgRow kModeRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"SIP NT mode:", .nOffset = 7, .options = kHcfgNoYes},
    {.kind = HcfgRowKind::Choice,
     .pszLabel = u"SIP NT mode authentification:",
     .nOffset = 8,
     .options = kHcfgNoYes},
};
const WORD kVoipContainer[] = {0xA0};
// The second entry starts at 7 + 63 = 70, the offset of the second Username row in kAccountRows.
const HcfgNameList kAccountNames{.ids = kVoipContainer,
                                 .nSubId = 0x36,
                                 .nFirstEntry = 7,
                                 .nEntrySize = kAccountSize,
                                 .nNameWidth = kNameChars + 1,
                                 .nEntries = kAccounts};

// Accounts count from 0 here, so the switches lie at 10, 12, 14, 16 and 18. The row has no label
// of its own; FillGrid() supplies it as the prefix of the row context.
HcfgRow SwitchRow(int account) {
    return {.kind = HcfgRowKind::Choice, .nOffset = 10 + 2 * account, .options = kHcfgNoYes};
}

// The argument must be a plain number, as it also becomes label text. For 2 the user name lies at
// 70, the password at 91 and the realm at 112.
#define HCFG_ACCOUNT_ROWS(n)                                                                                 \
    {.kind = HcfgRowKind::Text,                                                                              \
     .pszLabel = u"" #n ". Username:",                                                                       \
     .nOffset = 7 + kAccountSize * (n - 1),                                                                  \
     .nWidth = kNameChars + 1,                                                                               \
     .nMaxChars = kNameChars},                                                                               \
        {.kind = HcfgRowKind::Scrambled,                                                                     \
         .pszLabel = u"" #n ". Password:",                                                                   \
         .nOffset = 7 + kAccountSize * (n - 1) + 21,                                                         \
         .nWidth = kNameChars + 1,                                                                           \
         .nScrambledBytes = kNameChars},                                                                     \
    {                                                                                                        \
        .kind = HcfgRowKind::Text,                                                                           \
        .pszLabel = u"" #n ". Realm:", .nOffset = 7 + kAccountSize * (n - 1) + 42, .nWidth = kNameChars + 1, \
        .nMaxChars = kNameChars                                                                              \
    }
const HcfgRow kAccountRows[] = {HCFG_ACCOUNT_ROWS(1), HCFG_ACCOUNT_ROWS(2), HCFG_ACCOUNT_ROWS(3),
                                HCFG_ACCOUNT_ROWS(4), HCFG_ACCOUNT_ROWS(5)};
#undef HCFG_ACCOUNT_ROWS

// The length rules by a part of the label: the fewest characters (a shorter
// text becomes the filler) and the most.
struct AccountCheck {
    const char16_t* pszLabelPart;
    int nMin;
    int nMax;
};
// The parts are chosen to match one field's label each. A realm may stay empty, a user name or
// password may not.
const AccountCheck kAccountChecks[] = {
    {u"rname:", 1, kNameChars}, {u"sword:", 1, kNameChars}, {u"Realm:", 0, kNameChars}};

} // namespace

CVoipNtModeCfg::CVoipNtModeCfg(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

void CVoipNtModeCfg::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    HcfgSetRowCount(m_Grid, 8);
    const HcfgRowContext ctx{m_Grid, bytes, m_pConfig, CString(), m_pFlags};
    int row = 1;
    // Passed by address, so the account rows go on where the mode rows end. SaveGrid() counts the
    // same way, and the two must stay in step.
    HcfgFillRows(ctx, kModeRows, &row);
    const auto names = HcfgFindNameList(m_pConfig, kAccountNames);
    for (int i = 0; i < kAccounts; ++i, ++row) {
        // Without the accounts block the rows stay but are emptied, so nothing from an earlier
        // fill remains in them.
        if (!names) {
            HcfgSetLabel(m_Grid, row, u"");
            HcfgPlainCell(m_Grid, row);
            m_Grid.SetItemText(row, 1, u"");
            continue;
        }
        // A copy, because each account needs its own prefix. An account beyond the found names
        // gets an empty one, as in "5. NT account - :".
        HcfgRowContext named = ctx;
        named.prefix.Format(u"%d. NT account - %s:", i + 1,
                            size_t(i) < names->size() ? static_cast<LPCWSTR>((*names)[size_t(i)]) : u"");
        HcfgFillRow(named, row, SwitchRow(i));
    }
}

void CVoipNtModeCfg::SaveGrid() {
    const HcfgRowContext ctx{m_Grid, HcfgBlockBytes(m_pBlock), m_pConfig, CString(), m_pFlags};
    int row = 1;
    HcfgSaveRows(ctx, kModeRows, &row);
    for (int i = 0; i < kAccounts; ++i, ++row)
        HcfgSaveRow(ctx, row, SwitchRow(i));
}

void CVoipNtModeCfg::OnEndEditCell(int, int) {
    SaveGrid();
}

CVoipNtModeAccounts::CVoipNtModeAccounts(CWnd* pParent) : CHcfgRowTablePage(pParent, kAccountRows) {}

void CVoipNtModeAccounts::FillGrid() {
    CHcfgRowTablePage::FillGrid();
    // From row 1 on, three rows for each of the five accounts, the order in which
    // HCFG_ACCOUNT_ROWS lays them out.
    HcfgColourGroups(m_Grid, 1, 3, kAccounts);
}

void CVoipNtModeAccounts::OnEndEditCell(int nRow, int) {
    if (nRow < 1 || nRow >= m_Grid.GetRowCount()) return SaveGrid();
    const CString label = m_Grid.GetItemText(nRow, 0);
    for (const AccountCheck& check : kAccountChecks) {
        if (label.Find(check.pszLabelPart) < 0) continue;
        // Too short: the first character of the filler setting, without a message.
        if (HcfgCellText(m_Grid, nRow).GetLength() < check.nMin) {
            const CString filler = HcfgPasswordFiller();
            HcfgSetCellText(m_Grid, nRow, filler.IsEmpty() ? CString(u"9") : filler.Left(1));
        }
        KeepCellLength(nRow, 1, 0, check.nMax);
    }
    // Runs after the filler step, so filled-in names are told apart too: with "9" as filler, a
    // second account left empty becomes "91".
    if (label.Find(u" Username:") >= 0) {
        // A name another account holds gets "1" behind it, inside the field.
        CString text = HcfgCellText(m_Grid, nRow);
        for (int row = 1; row < m_Grid.GetRowCount(); ++row) {
            if (row == nRow || m_Grid.GetItemText(row, 0).Find(u" Username:") < 0) continue;
            if (HcfgCellText(m_Grid, row) != text) continue;
            // The new name is also what the rows further down are compared with: if "desk" and
            // then "desk1" are taken, a new "desk" becomes "desk1" and then "desk11". A name of 20
            // characters gives up its last one for the "1".
            text = text.Left(kNameChars - 1) + u"1";
            HcfgSetCellText(m_Grid, nRow, text);
        }
    }
    SaveGrid();
}

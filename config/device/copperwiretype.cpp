// The wire type table pages: per entry the velocity of propagation (VOP
// or V/2), its input type, in the later layouts resistance and
// capacitance, and the profile name; the oldest layout also selects one
// entry. The velocity is always stored as VOP in hundredths of a percent.
#include "copperpages.h"

#include "hcfgpagehelpers.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// Each grid row of an entry has one role. The lists below fix which roles a layout shows and in
// what order, and filling, saving and editing all work out row numbers from them.
enum class Role { Velocity, InputType, Resistance, ResistanceType, Capacity, Name };

// Velocity must stand directly before InputType, and Resistance directly before ResistanceType:
// OnEndEditCell converts the row just above the edited type row. A role may occur once per list,
// since SaveGrid finds its row by searching for it.
const Role kPlainRows[] = {Role::Velocity, Role::InputType, Role::Name};
const Role kWholeUnitRows[] = {Role::Velocity, Role::InputType, Role::Resistance, Role::Capacity, Role::Name};
const Role kTenthRows[] = {Role::Velocity,       Role::InputType, Role::Resistance,
                           Role::ResistanceType, Role::Capacity,  Role::Name};

std::span<const Role> EntryRows(const WireTypeLayout& layout) {
    switch (layout.extras) {
    case WireTypeExtras::WholeUnits:
        return kWholeUnitRows;
    case WireTypeExtras::Tenths:
        return kTenthRows;
    case WireTypeExtras::None:
        break;
    }
    return kPlainRows;
}

// The input type says how the velocity is shown and typed, while the stored number stays a VOP.
// OnEndEditCell takes the first option as VOP and any other text as V/2, so the order matters.
const HcfgOption kInputType[] = {{u"VOP", 0}, {u"V/2", 1}};
// As with the input type, the first option is the plain form. The stored resistance is the plain
// one in tenths of an Ohm/km, and loop resistance is shown as twice that.
const HcfgOption kResistanceType[] = {{u"Resistance", 0}, {u"Loop resistance", 1}};

// Half the speed of light in thousandths of a metre per microsecond.
constexpr long long kHalfLight = 149896;

// Where the grid's rows of the entries begin: behind the selected profile.
int FirstEntryRow(const WireTypeLayout& layout) {
    return layout.bSelected ? 2 : 1;
}

CString DecimalText(const char16_t* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}

// A double truncated toward zero, kept small enough that the velocity
// conversions cannot overflow 64 bits.
long long Truncated(double x) {
    // Infinity and NaN have no integer value to convert to, so they give 0. The clamp keeps tenths
    // * 1000000 in VopOfHalfVelocityTenths at 1e18 or less, which fits a signed 64-bit number.
    if (!std::isfinite(x)) return 0;
    return (long long)std::clamp(x, -1e12, 1e12);
}

// V/2 in tenths of a metre per microsecond, rounded half up; 64 bits so any
// stored VOP shows its own value.
long long HalfVelocityTenths(long long vop) {
    // The VOP comes in hundredths of a percent: 6700 (67 %) gives 1004303200 + 500000, divided by
    // 1000000 = 1004, shown as 100.4 m/µs.
    return (vop * kHalfLight + 500000) / 1000000;
}
// The inverse of HalfVelocityTenths, rounded to the nearest hundredth of a percent. The round trip
// can lose a little: 6700 becomes 1004 tenths, and 1004 gives back 6698. This is one reason why
// untouched rows are not written again.
long long VopOfHalfVelocityTenths(long long tenths) {
    return (tenths * 1000000 + kHalfLight / 2) / kHalfLight;
}

// One decimal is shown of the two stored, so 6698 and 6700 both read "67.0 %".
CString VopText(long long vop) {
    return DecimalText(u"%.1f %%", double(float(vop) / 100.0f));
}
CString HalfVelocityText(long long tenths) {
    return DecimalText(u"%.1f m/\u00b5s", double(float(tenths) / 10.0f));
}

// The text a fill shows for a row of the entry at e.
CString ShownValue(HcfgBytes bytes, int e, Role role, const WireTypeLayout& layout) {
    switch (role) {
    case Role::Velocity: {
        // The stored number is a VOP whatever the input type at e + 2 says; that byte only picks
        // the unit shown.
        const long long vop = HcfgGetField(bytes, e, 2);
        return HcfgGetField(bytes, e + 2, 1) == 0 ? VopText(vop) : HalfVelocityText(HalfVelocityTenths(vop));
    }
    case Role::Resistance: {
        const DWORD value = HcfgGetField(bytes, e + 3, 2);
        if (layout.extras == WireTypeExtras::WholeUnits) return FormatNumbered(u"%d Ohm/km", int(value));
        if (HcfgGetField(bytes, e + 5, 1) == 0)
            return DecimalText(u"%.1f Ohm/km", double(float(value) / 10.0f));
        // Loop resistance is double the stored tenths, cut to whole Ohm/km: 355 shows 71, and 353
        // shows 70. Saving 70 would give 350, so an unedited row must keep its bytes.
        return FormatNumbered(u"%d Ohm/km", int(2 * value / 10));
    }
    case Role::Capacity: {
        if (layout.extras == WireTypeExtras::WholeUnits)
            return FormatNumbered(u"%d pF/m", int(HcfgGetField(bytes, e + 5, 2)));
        return DecimalText(u"%.1f pF/m", double(float(HcfgGetField(bytes, e + 6, 2)) / 10.0f));
    }
    case Role::Name:
    case Role::InputType:
    case Role::ResistanceType:
        break;
    }
    return CString();
}

// The field of a number row and its width.
int FieldOffset(Role role, const WireTypeLayout& layout) {
    // Offsets count from the start of the entry. Byte 5 is the resistance type in the tenths
    // layout but the start of the capacitance in the whole-unit one, so code reading it must know
    // the layout first.
    switch (role) {
    case Role::Velocity:
        return 0;
    case Role::Resistance:
        return 3;
    case Role::Capacity:
        return layout.extras == WireTypeExtras::WholeUnits ? 5 : 6;
    case Role::InputType:
        return 2;
    case Role::ResistanceType:
        return 5;
    case Role::Name:
        return layout.nName;
    }
    return 0;
}

// The label also records the unit a number row is currently in. OnEndEditCell searches it for
// "VOP", "V/2", "Loop" and "Resistance" and compares it with the limit tables, so a changed
// wording or spacing here must be changed there as well.
CString Label(Role role, int n, HcfgBytes bytes, int e, const WireTypeLayout& layout) {
    switch (role) {
    case Role::Velocity:
        return FormatNumbered(HcfgGetField(bytes, e + 2, 1) == 0 ? u"%d.  VOP:" : u"%d.  V/2:", n);
    case Role::InputType:
        return FormatNumbered(u"%d.  Input type:", n);
    case Role::Resistance:
        // The layout is tested before byte e + 5 is read as a type, because in the whole-unit
        // layout that byte belongs to the capacitance.
        return FormatNumbered(layout.extras == WireTypeExtras::Tenths && HcfgGetField(bytes, e + 5, 1) != 0
                                  ? u"%d. Loop resistance:"
                                  : u"%d. Resistance:",
                              n);
    case Role::ResistanceType:
        return FormatNumbered(u"%d. Resistance input type:", n);
    case Role::Capacity:
        return FormatNumbered(u"%d. Capacity:", n);
    case Role::Name:
        break;
    }
    return FormatNumbered(u"%d.  Profile name:", n);
}

// The row limits found by label, whatever the entry.
struct LabelLimit {
    // pszLabel takes the entry number and must match the text made by Label exactly. With bWhole
    // set, pszFormat is just the unit put behind a whole number; otherwise it is a full format for
    // a decimal.
    const char16_t* pszLabel;
    double dMin, dMax;
    const char16_t* pszFormat;
    bool bWhole;
};
// The loop resistance shows whole Ohm/km, so it takes whole numbers only.
const LabelLimit kTenthLimits[] = {{u"%d. Resistance:", 20.0, 200.0, u"%.1f Ohm/km", false},
                                   {u"%d. Loop resistance:", 40, 400, u" Ohm/km", true},
                                   {u"%d. Capacity:", 30.0, 150.0, u"%.1f pF/m", false}};
const LabelLimit kWholeLimits[] = {{u"%d. Resistance:", 20, 300, u" Ohm/km", true},
                                   {u"%d. Capacity:", 35, 100, u" pF/m", true}};

} // namespace

// Keeps just the layout id; Layout() looks the table up at each use. The id must be one that
// HcfgWireTypeLayout knows, since the result is dereferenced unchecked.
CCopperWireTypePage::CCopperWireTypePage(CWnd* pParent, WORD wLayout)
    : CHcfgFillSavePage(pParent), m_wLayout(wLayout) {}

const WireTypeLayout& CCopperWireTypePage::Layout() const {
    const WireTypeLayout& own = *HcfgWireTypeLayout(m_wLayout);
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    // The block's id is read from bytes 2 and 3. It replaces the page's own layout just where
    // stride, first entry and extras agree, so the entry offsets stay the same.
    const WireTypeLayout* byId = HcfgWireTypeLayout(WORD(HcfgGetField(bytes, 2, 2)));
    // Another id of the same entry form (0x14f beside 0xdd) gives its count.
    if (byId && byId->nStride == own.nStride && byId->nFirst == own.nFirst && byId->extras == own.extras)
        return *byId;
    return own;
}

// True while the cell still reads as the last fill left it. A row without a remembered text,
// because it was stored or converted, counts as touched, and so does a row number outside the
// list.
bool CCopperWireTypePage::Untouched(int row) {
    return row >= 0 && size_t(row) < m_Shown.size() && m_Shown[size_t(row)] &&
           *m_Shown[size_t(row)] == HcfgCellText(m_Grid, row);
}

void CCopperWireTypePage::FillGrid() {
    const WireTypeLayout& layout = Layout();
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const std::span<const Role> roles = EntryRows(layout);
    const int first = FirstEntryRow(layout);
    // The row count is set first, because m_Shown is sized from it below and SaveGrid compares it
    // with the layout.
    HcfgSetRowCount(m_Grid, first + int(roles.size()) * layout.nEntries);
    if (layout.bSelected) {
        HcfgSetLabel(m_Grid, 1, u"Selected profile:");
        const std::vector<CString> names = HcfgWireTypeNames(bytes.pData, bytes.nLength, layout);
        HcfgFillListChoiceRow(m_Grid, 1, bytes, 4, 1, &names);
    }
    m_Shown.assign(size_t(m_Grid.GetRowCount()), std::nullopt);
    int row = first;
    for (int n = 1; n <= layout.nEntries; ++n) {
        const int e = layout.nFirst + layout.nStride * (n - 1);
        for (const Role role : roles) {
            HcfgSetLabel(m_Grid, row, Label(role, n, bytes, e, layout));
            const int at = e + FieldOffset(role, layout);
            switch (role) {
            case Role::InputType:
                HcfgFillChoiceRow(m_Grid, row, bytes, at, 1, kInputType);
                break;
            case Role::ResistanceType:
                HcfgFillChoiceRow(m_Grid, row, bytes, at, 1, kResistanceType);
                break;
            case Role::Name:
                HcfgFillTextRow(m_Grid, row, bytes, at, layout.nWidth, HcfgText::BlankPadded);
                // A field wider than its text has a further byte, which SaveGrid sets to 0. If the
                // block ends before the whole field, the name is shown as absent, matching the
                // check in SaveGrid.
                if (layout.nField > layout.nWidth && !bytes.Has(at, layout.nField))
                    HcfgAbsentCell(m_Grid, row);
                break;
            default: {
                // The velocity needs its input type too, the tenths resistance its own.
                const int width = role == Role::Velocity                                                ? 3
                                  : role == Role::Resistance && layout.extras == WireTypeExtras::Tenths ? 3
                                                                                                        : 2;
                // A block may end inside an entry. Such a number is marked absent instead of being
                // read past the end.
                if (!bytes.Has(at, width)) {
                    HcfgAbsentCell(m_Grid, row);
                    break;
                }
                HcfgPlainCell(m_Grid, row);
                m_Grid.SetItemText(row, 1, ShownValue(bytes, e, role, layout));
                break;
            }
            }
            // The text is read back from the cell, so Untouched later compares like with like,
            // whatever the fill helpers put there.
            m_Shown[size_t(row)] = HcfgCellText(m_Grid, row);
            if (!(m_Grid.GetItemState(row, 1) & GVIS_READONLY))
                m_Grid.SetItemBkColour(row, 1, HcfgEntryColour(n));
            ++row;
        }
    }
}

void CCopperWireTypePage::SaveGrid() {
    const WireTypeLayout& layout = Layout();
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const std::span<const Role> roles = EntryRows(layout);
    const int first = FirstEntryRow(layout);
    // A grid whose rows do not fit the current layout, such as one not yet filled, would be read
    // at the wrong rows, so nothing is written.
    if (m_Grid.GetRowCount() != first + int(roles.size()) * layout.nEntries) return;
    if (layout.bSelected) {
        const std::vector<CString> names = HcfgWireTypeNames(bytes.pData, bytes.nLength, layout);
        HcfgSaveListChoiceRow(m_Grid, 1, bytes, 4, 1, &names, true);
    }
    // The reverse of the row arithmetic in OnEndEditCell. For a role the layout lacks, it would
    // yield the first row of the next entry, so optional roles are checked with has() first.
    auto rowOf = [&](int n, Role role) {
        return first + int(roles.size()) * (n - 1) +
               int(std::find(roles.begin(), roles.end(), role) - roles.begin());
    };
    auto has = [&](Role role) { return std::find(roles.begin(), roles.end(), role) != roles.end(); };
    for (int n = 1; n <= layout.nEntries; ++n) {
        const int e = layout.nFirst + layout.nStride * (n - 1);
        // Each row, once typed or converted, stores what it shows; an untouched
        // one keeps its bytes.
        auto store = [&](Role role, int width, long long value) {
            const int row = rowOf(n, role);
            if (!bytes.Has(e + FieldOffset(role, layout), width) || Untouched(row)) return;
            // The remembered text is dropped once the bytes change. Otherwise typing 68.0 over a
            // shown 67.0, and later 67.0 again, would look untouched and leave 68.0 stored.
            HcfgSetField(bytes, e + FieldOffset(role, layout), width, DWORD(value));
            m_Shown[size_t(row)].reset();
        };
        // The type is stored before the velocity, because the velocity's conversion below reads
        // byte e + 2 to learn which unit the cell is in.
        HcfgSaveChoiceRow(m_Grid, rowOf(n, Role::InputType), bytes, e + 2, 1, kInputType);
        if (bytes.Has(e, 3)) {
            const double x = HcfgReadDouble(HcfgCellText(m_Grid, rowOf(n, Role::Velocity)), false);
            store(Role::Velocity, 2,
                  HcfgGetField(bytes, e + 2, 1) == 0 ? Truncated(x * 100)
                                                     : VopOfHalfVelocityTenths(Truncated(x * 10)));
        }
        // Stored before the resistance for the same reason: byte e + 5 decides whether the typed
        // number is halved.
        if (has(Role::ResistanceType))
            HcfgSaveChoiceRow(m_Grid, rowOf(n, Role::ResistanceType), bytes, e + 5, 1, kResistanceType);
        if (has(Role::Resistance)) {
            const CString text = HcfgCellText(m_Grid, rowOf(n, Role::Resistance));
            if (layout.extras == WireTypeExtras::WholeUnits) {
                store(Role::Resistance, 2, HcfgReadInteger(text));
            } else if (bytes.Has(e, 6)) {
                // Brought to tenths, and halved for loop resistance: 71 gives 710, stored as 355.
                const double x = HcfgReadDouble(text, false) * 10;
                store(Role::Resistance, 2, Truncated(HcfgGetField(bytes, e + 5, 1) == 0 ? x : x / 2));
            }
        }
        if (has(Role::Capacity)) {
            const CString text = HcfgCellText(m_Grid, rowOf(n, Role::Capacity));
            store(Role::Capacity, 2,
                  layout.extras == WireTypeExtras::WholeUnits ? HcfgReadInteger(text)
                                                              : Truncated(HcfgReadDouble(text, false) * 10));
        }
        const int nameRow = rowOf(n, Role::Name);
        const int nameAt = e + layout.nName;
        // The whole field must fit the block, as the byte behind the text is written too where the
        // layout has one.
        if (!Untouched(nameRow) && bytes.Has(nameAt, layout.nField)) {
            HcfgSaveTextRow(m_Grid, nameRow, bytes, nameAt, layout.nWidth, HcfgText::BlankPadded,
                            layout.nWidth);
            if (layout.nField > layout.nWidth) bytes.pData[nameAt + layout.nWidth] = 0;
            m_Shown[size_t(nameRow)].reset();
        }
    }
}

void CCopperWireTypePage::OnEndEditCell(int nRow, int) {
    const WireTypeLayout& layout = Layout();
    const std::span<const Role> roles = EntryRows(layout);
    const int first = FirstEntryRow(layout);
    const int perEntry = int(roles.size());
    // The selected profile's row lies before the first entry, so an edit there goes straight to
    // the save.
    if (nRow >= first && nRow < m_Grid.GetRowCount()) {
        // With the first entry at row 1 and three rows per entry, row 5 gives 4 / 3 + 1 = entry 2
        // and 4 % 3 = 1, its input type.
        const int n = (nRow - first) / perEntry + 1;
        const Role role = roles[size_t((nRow - first) % perEntry)];
        const bool comma = layout.extras == WireTypeExtras::Tenths; // every number of the newest layout
        auto number = [&](int row, bool bComma) { return HcfgReadDouble(HcfgCellText(m_Grid, row), bComma); };
        // Changes label and text together so that they name the same unit, and forgets the shown
        // text so that SaveGrid stores the converted number.
        auto convert = [&](int row, const CString& label, const CString& text) {
            HcfgSetLabel(m_Grid, row, label);
            HcfgSetCellText(m_Grid, row, text);
            m_Shown[size_t(row)].reset();
        };
        const CString text = HcfgCellText(m_Grid, nRow);
        if (role == Role::Velocity) {
            // The unit is taken from the row's label. Both ranges are the same one: 30.0 %
            // converts to 45.0 m/µs and 99.9 % to 149.7 m/µs.
            const bool vop = m_Grid.GetItemText(nRow, 0).Find(u"VOP") >= 0;
            HcfgApplyDecimalLimit(m_Grid, nRow,
                                  vop ? HcfgDecimalLimit{.dMin = 30.0,
                                                         .dMax = 99.9,
                                                         .pszFormat = u"%.1f %%",
                                                         .bComma = layout.bVelocityComma}
                                      : HcfgDecimalLimit{.dMin = 45.0,
                                                         .dMax = 149.7,
                                                         .pszFormat = u"%.1f m/\u00b5s",
                                                         .bComma = layout.bVelocityComma});
        } else if (role == Role::InputType) {
            // The velocity row still has its old label and number here. Comparing that label with
            // the new choice shows whether to convert, so choosing the same type again changes
            // nothing.
            const int velocity = nRow - 1;
            const CString label = m_Grid.GetItemText(velocity, 0);
            const double x = number(velocity, layout.bVelocityComma);
            if (text == kInputType[0].pszText && label.Find(u"V/2") >= 0) {
                // The mask keeps the result within the two bytes of the stored field.
                const long long vop = VopOfHalfVelocityTenths(Truncated(x * 10)) & 0xFFFF;
                convert(velocity, FormatNumbered(u"%d.  VOP:", n), VopText(vop));
            } else if (text != kInputType[0].pszText && label.Find(u"VOP") >= 0) {
                const long long tenths = HalfVelocityTenths(Truncated(x * 100)) & 0xFFFF;
                convert(velocity, FormatNumbered(u"%d.  V/2:", n), HalfVelocityText(tenths));
            }
        } else if (role == Role::ResistanceType) {
            // Works like the velocity: 35.5 becomes 71.0 on the change to loop resistance, and
            // half of that on the way back. The search for "Resistance" does not match "Loop
            // resistance", which has a small r.
            const int resistance = nRow - 1;
            const CString label = m_Grid.GetItemText(resistance, 0);
            const double x = number(resistance, comma);
            if (text == kResistanceType[0].pszText && label.Find(u"Loop") >= 0)
                convert(resistance, FormatNumbered(u"%d. Resistance:", n),
                        DecimalText(u"%.1f Ohm/km", x * 0.5));
            else if (text != kResistanceType[0].pszText && label.Find(u"Resistance") >= 0)
                convert(resistance, FormatNumbered(u"%d. Loop resistance:", n),
                        DecimalText(u"%.1f Ohm/km", x * 2));
        }
        // The resistance and capacitance limits, found by the edited row's label.
        const CString label = m_Grid.GetItemText(nRow, 0);
        // A layout without extras gets an empty list. Velocity, type and name labels match no
        // entry of the tables, so those rows pass through unchanged.
        const std::span<const LabelLimit> limits =
            layout.extras == WireTypeExtras::Tenths       ? std::span<const LabelLimit>(kTenthLimits)
            : layout.extras == WireTypeExtras::WholeUnits ? std::span<const LabelLimit>(kWholeLimits)
                                                          : std::span<const LabelLimit>();
        for (const LabelLimit& limit : limits) {
            bool match = false;
            for (int k = 1; k <= layout.nEntries && !match; ++k)
                match = label == FormatNumbered(limit.pszLabel, k);
            if (!match) continue;
            if (limit.bWhole)
                HcfgApplyLimit(m_Grid, nRow,
                               {.nRow = nRow,
                                .nMin = (long long)limit.dMin,
                                .nMax = (long long)limit.dMax,
                                .pszUnit = limit.pszFormat});
            else
                HcfgApplyDecimalLimit(
                    m_Grid, nRow,
                    {.dMin = limit.dMin, .dMax = limit.dMax, .pszFormat = limit.pszFormat, .bComma = comma});
        }
    }
    // Saving comes last, so that the block receives the limited and converted texts. The grid is
    // redrawn but not filled again, which is why the conversions above set label and text
    // themselves.
    SaveGrid();
    m_Grid.RedrawWindow();
}

// The label tables of the Kelvane pages and exports: string ids by code,
// each a bounded lookup. A code past a table's end gives "!!! Unknown
// value !!!", except the unit texts by measurement kind, which have none.
#pragma once

#include "afx.h"

#include <cstddef>

#pragma GCC visibility push(default)

constexpr UINT kCopperUnknownValue = 59490; // "!!! Unknown value !!!"

// A text of the library's string table (empty when it has none).
CString CopperText(UINT id);
// The label's text, a blank and the value.
CString KelLabelled(UINT label, const CString& value);

struct KelLabelTable {
    const UINT* ids;
    size_t count;
    UINT pastEnd; // the id shown for a code past the end; 0 for no text

    UINT Id(int code) const { return code >= 0 && size_t(code) < count ? ids[code] : pastEnd; }
    CString operator[](int code) const {
        const UINT id = Id(code);
        return id ? CopperText(id) : CString();
    }
};

extern const KelLabelTable KelLineKindNames;        // test kinds and test ids, 0 to 16
extern const KelLabelTable KelPairNames;            // wire-pair codes, 0 to 9
extern const KelLabelTable KelFrequencyNames;       // measuring frequencies, 0 to 5
extern const KelLabelTable KelIsoRangeNames;        // isolation ranges, 0 to 3
extern const KelLabelTable KelCommandNames;         // commands, 0 to 13
extern const KelLabelTable KelKindUnitNames;        // unit by measurement kind, 0 to 7
extern const KelLabelTable KelWiringNames;          // wirings of a test line, 0 to 7
extern const KelLabelTable KelLineOptNames;         // line options (polarity), 0 and 1
extern const KelLabelTable KelVoltageNames;         // test voltages, 0 to 5
extern const KelLabelTable KelSusceptibilityNames;  // 0 and 1
extern const KelLabelTable KelInputResistanceNames; // 0 and 1

// The unit codes 0 to 13 of a measured value: quantity name and unit text.
struct KelUnitRow {
    UINT nameId;
    UINT unitId;
};
constexpr int KEL_UNIT_COUNT = 14;
constexpr int KEL_UNIT_COMMAND_STATE = 7;
constexpr int KEL_UNIT_TERMINATIONS = 8;
extern const KelUnitRow KelUnitTable[KEL_UNIT_COUNT];
// Quantity name and unit text of a unit code; past the table both are
// "!!! Unknown value !!!".
CString KelUnitName(int code);
CString KelUnitText(int code);

#pragma GCC visibility pop

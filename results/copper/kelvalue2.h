// Measured values of the later Kelvane auto tests (record types 204 to 222)
// and the texts of their result items.
//
// A value field (tagKelValue) is 8 bytes: unit code, signed 32-bit value,
// decimals, prefix character, qualifier. Unit code 7 is a command state,
// unit code 8 a list of terminations (at most the six the field holds).
// The formatters give the text without the unit; the item texts append it.
#pragma once

#include "afx.h"

#include <cstddef>

#pragma GCC visibility push(default)

// The four generations of the value formatter.
enum class KelValueForm { V204, V206, V212, V217 };

// The value at value. V217 also reads the byte after the field (the item's
// marker), so callers pass 9 bytes for it, 8 for the others.
CString FormatKelValue(KelValueForm form, const BYTE* value, BOOL valid, BOOL withPrefix);
CString FormatKelValue204(const BYTE* value, BOOL valid, BOOL withPrefix);
CString FormatKelValue206(const BYTE* value, BOOL valid, BOOL withPrefix);
CString FormatKelValue212(const BYTE* value, BOOL valid, BOOL withPrefix);
CString FormatKelValue217(const BYTE* value, BOOL valid, BOOL withPrefix);

// Where the fields of a result item (tagKelMeasurement) lie; 0 for a field
// the form lacks (the present flag is byte 0, the wire-pair code byte 1).
struct KelItemForm {
    size_t size;
    size_t valueAt;
    size_t markerAt;
    size_t lengthAt;        // line length, or AC frequency and its qualifier
    size_t frequencyCodeAt; // measuring frequency of a capacitance value
    size_t bzAt;
};
inline constexpr KelItemForm kKelItem204{16, 2, 10, 11, 11, 0};
inline constexpr KelItemForm kKelItem206{15, 2, 10, 11, 0, 0};
inline constexpr KelItemForm kKelItem213{18, 4, 12, 14, 0, 0};
inline constexpr KelItemForm kKelItem217{20, 4, 12, 14, 0, 18};
inline constexpr KelItemForm kKelItem222{24, 4, 12, 18, 0, 22};

// What an item text adds to the value: the unit text for unit codes up to
// unitMax whose qualifier is at most qualifierMax; " (U!)" behind for
// marker 2; for unit code 12 the AC frequency.
struct KelItemText {
    KelValueForm form;
    int unitMax;
    int qualifierMax;
    bool markerSuffix;
    bool acFrequency;
};
constexpr int kKelAnyQualifier = 255;

// The text of the item at item, which holds form.size bytes.
CString FormatKelItem(const BYTE* item, const KelItemForm& form, const KelItemText& text);

// The result item texts of the result grid, and of the CSV from type 211 on.
CString FormatKelResult208(const BYTE* item); // 15-byte items of 208 to 211
CString FormatKelResult212(const BYTE* item); // 15-byte items of 212
CString FormatKelResult213(const BYTE* item); // 18-byte items of 213
CString FormatKelResult217(const BYTE* item); // 20-byte items of 217 and 220
CString FormatKelResult222(const BYTE* item); // 24-byte items of 222
inline constexpr KelItemText kKelResultText208{KelValueForm::V206, 13, 5, true, true};
inline constexpr KelItemText kKelResultText212{KelValueForm::V212, 13, 5, true, true};
inline constexpr KelItemText kKelResultText217{KelValueForm::V217, 13, 4, false, true};

#pragma GCC visibility pop

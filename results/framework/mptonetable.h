// CMpToneTable: the tone section at the end of a protocol's CSV export, one
// line per tone into which every tone-table export merges its column.
//
// The text starts "Ton;" LF, then "n;" LF for n = 1 to the tone count. Each
// column appends its heading to the first line and one value per tone to the
// tone lines, each followed by ";". Columns are kept apart and the text is
// joined once when asked for, so adding a column costs its own length only;
// one that would take the whole text (with a terminating NUL) past
// kCapacity UTF-16 units is refused and leaves the text unchanged. An export
// hands the text on in pieces (WriteText) rather than joined (GetText).
#pragma once

#include "afx.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

// One tone's field of a column, built in place: a few values and the ";"
// between them, without a string made per value. A table's field column
// builds it straight in the table's store. Text past its room (at most
// kCapacity units) is dropped: a field holds at most three short values.
class CMpToneField {
public:
    static constexpr size_t kCapacity = 120;

    CMpToneField() : m_pText(m_own), m_nRoom(kCapacity) {}
    CMpToneField(const CMpToneField&) = delete;
    CMpToneField& operator=(const CMpToneField&) = delete;

    void Append(const char16_t* text, size_t length) {
        const size_t count = length < m_nRoom - m_nLength ? length : m_nRoom - m_nLength;
        for (size_t i = 0; i < count; ++i)
            m_pText[m_nLength + i] = text[i];
        m_nLength += count;
    }
    void Append(const CString& text) { Append(text.GetString(), size_t(text.GetLength())); }
    void Append(char16_t c) { Append(&c, 1); }
    // units / 10^decimals with that many decimals and a decimal comma: the
    // digits "%.<decimals>f" gives for the exact quotient.
    void AppendScaled(long units, int decimals) {
        char16_t text[32];
        char16_t* const end = text + 32;
        char16_t* p = end;
        unsigned long magnitude =
            units < 0 ? 0ul - static_cast<unsigned long>(units) : static_cast<unsigned long>(units);
        for (int i = 0; i < decimals; ++i, magnitude /= 10)
            *--p = char16_t(u'0' + magnitude % 10);
        if (decimals > 0) *--p = u',';
        do {
            *--p = char16_t(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (units < 0) *--p = u'-';
        Append(p, size_t(end - p));
    }
    const char16_t* Data() const { return m_pText; }
    size_t Length() const { return m_nLength; }
    CString Text() const { return CString(m_pText, int(m_nLength)); }

private:
    friend class CMpToneTable;
    CMpToneField(char16_t* at, size_t room) : m_pText(at), m_nRoom(room < kCapacity ? room : kCapacity) {}

    char16_t* m_pText;
    size_t m_nRoom;
    size_t m_nLength = 0;
    char16_t m_own[kCapacity];
};

class CMpToneTable {
public:
    static constexpr size_t kCapacity = 1048576; // UTF-16 units, NUL included

    // The tone count is clamped to MpClampToneCount.
    explicit CMpToneTable(int toneCount);

    int GetToneCount() const { return m_nTones; }
    // Appends a column: heading on the first line, value(n) on the line of
    // tone n. FALSE, with nothing changed, when it would not fit.
    BOOL AppendColumn(const CString& heading, const std::function<CString(int tone)>& value);
    // The same, each value built in place by value(n, field).
    BOOL AppendFieldColumn(const CString& heading,
                           const std::function<void(int tone, CMpToneField& field)>& value);
    // Whether a column holds a value (a field with more than its ";"
    // separators) on a tone line after the one given.
    bool HoldsValuesPast(int tone) const;
    // Keeps the tone lines 1 to count with their fields; a count of the
    // table's or above changes nothing.
    void KeepTones(int count);
    const std::u16string& GetText() const;
    // Hands the same text to sink in pieces, in order, without joining it;
    // FALSE once sink returns FALSE (nothing more is handed on).
    BOOL WriteText(const std::function<BOOL(const char16_t* text, size_t length)>& sink) const;

private:
    // Appends the heading and one field for each tone n, as fieldOf(n, ...)
    // writes it into the store.
    template <class FieldOf> BOOL AppendFields(const CString& heading, FieldOf&& fieldOf);

    // A column's fields lie back to back in the store from begin on: the
    // heading, then one value per tone; ends[i] is where field i stops.
    struct Column {
        uint32_t begin;
        std::vector<uint32_t> ends;
    };

    int m_nTones;
    size_t m_nLength; // of the joined text
    // Makes the store hold at least units (at most kCapacity), keeping
    // what it holds.
    void Reserve(size_t units);

    struct FreeUnits {
        void operator()(char16_t* units) const { std::free(units); }
    };

    // The fields of every column, in column order, m_nStored units of them,
    // in a store of m_nRoom units (left uninitialised). The fields take less
    // room than the joined text; the store doubles as they need, so a table
    // of few tones takes little memory and a large one copies each unit only
    // a few times.
    std::unique_ptr<char16_t[], FreeUnits> m_store;
    size_t m_nRoom = 0;
    size_t m_nStored = 0;
    std::vector<Column> m_columns;
    mutable std::u16string m_text;
    mutable bool m_bJoined = false;
};

// The largest tone count, at most count (and at least 0), whose "Ton;" and
// tone-number lines fit the tone table.
int MpClampToneCount(int count);

#pragma GCC visibility pop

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
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

struct MpCsvTarget;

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
    // A text of at most kShort units kept in a block of that size: copied
    // as the whole block where the field has the room.
    static constexpr size_t kShort = 8;
    void AppendShort(const char16_t (&block)[kShort], size_t length) {
        if (m_nRoom - m_nLength < kShort) return Append(block, length < kShort ? length : kShort);
        std::memcpy(m_pText + m_nLength, block, sizeof block);
        m_nLength += length < kShort ? length : kShort;
    }
    void Append(char16_t c) {
        if (m_nLength < m_nRoom) m_pText[m_nLength++] = c;
    }
    // units / 10^decimals with that many decimals and a decimal comma: the
    // digits "%.<decimals>f" gives for the exact quotient. Written straight
    // into the field, two digits at a time: the tone table holds hundreds of
    // thousands of these.
    void AppendScaled(long units, int decimals) {
        decimals = decimals < 0 ? 0 : decimals > 9 ? 9 : decimals;
        const unsigned long magnitude =
            units < 0 ? 0ul - static_cast<unsigned long>(units) : static_cast<unsigned long>(units);
        unsigned long whole = magnitude, part = 0;
        switch (decimals) { // constant divisors for the usual cases
        case 0:
            break;
        case 1:
            whole = magnitude / 10, part = magnitude % 10;
            break;
        case 2:
            whole = magnitude / 100, part = magnitude % 100;
            break;
        default: {
            unsigned long scale = 1;
            for (int i = 0; i < decimals; ++i)
                scale *= 10;
            whole = magnitude / scale, part = magnitude % scale;
        }
        }
        const size_t wholeDigits = DigitCount(whole);
        const size_t length = (units < 0 ? 1 : 0) + wholeDigits + (decimals > 0 ? size_t(decimals) + 1 : 0);
        char16_t spill[32];
        const bool fits = length <= m_nRoom - m_nLength;
        char16_t* const start = fits ? m_pText + m_nLength : spill;
        char16_t* p = start;
        if (units < 0) *p++ = u'-';
        p += wholeDigits;
        PutDigits(p, whole, wholeDigits);
        if (decimals > 0) {
            *p++ = u',';
            PutDigits(p + decimals, part, size_t(decimals));
        }
        if (fits)
            m_nLength += length;
        else
            Append(start, length); // keeps what room is left
    }
    const char16_t* Data() const { return m_pText; }
    size_t Length() const { return m_nLength; }
    CString Text() const { return CString(m_pText, int(m_nLength)); }

private:
    friend class CMpToneTable;
    static size_t DigitCount(unsigned long value) {
        size_t count = 1;
        for (; value >= 10000; value /= 10000)
            count += 4;
        return count + (value >= 10) + (value >= 100) + (value >= 1000);
    }
    // The lowest count digits of value, ending before end; returns where
    // they begin.
    static char16_t* PutDigits(char16_t* end, unsigned long value, size_t count) {
        static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                         "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                         "8081828384858687888990919293949596979899";
        for (; count >= 2; count -= 2, value /= 100) {
            const char* pair = kPairs + 2 * (value % 100);
            *--end = char16_t(pair[1]);
            *--end = char16_t(pair[0]);
        }
        if (count) *--end = char16_t(u'0' + value % 10);
        return end;
    }
    CMpToneField(char16_t* at, size_t room) : m_pText(at), m_nRoom(room < kCapacity ? room : kCapacity) {}

    char16_t* m_pText;
    size_t m_nRoom;
    size_t m_nLength = 0;
    char16_t m_own[kCapacity];
};

class CMpToneTable {
public:
    // UTF-16 units, NUL included: room for several columns of records of
    // 65,535 tones, the most a record states.
    static constexpr size_t kCapacity = size_t(1) << 25;

    // The tone count is clamped to MpClampToneCount.
    explicit CMpToneTable(int toneCount);

    int GetToneCount() const { return m_nTones; }
    // Appends a column: heading on the first line, value(n) on the line of
    // tone n. FALSE, with nothing changed, when it would not fit.
    BOOL AppendColumn(const CString& heading, const std::function<CString(int tone)>& value);
    // The same, each value built in place by value(n, field), a callable
    // taking (int tone, CMpToneField& field).
    template <class Value> BOOL AppendFieldColumn(const CString& heading, Value&& value) {
        if (!BeginColumn(heading)) return FALSE;
        for (int tone = 1; tone <= m_nTones; ++tone) {
            // Room for the longest field, so that the store does not move
            // while the field is built in it.
            if (m_nBuildStored + CMpToneField::kCapacity > m_nRoom)
                Reserve(m_nBuildStored + CMpToneField::kCapacity);
            CMpToneField field(m_store.get() + m_nBuildStored, kCapacity - m_nBuildStored);
            value(tone, field);
            if (!KeepField(tone, field.Length())) return FALSE;
        }
        return EndColumn();
    }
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
    // A column's fields lie back to back in the store from begin on: the
    // heading, then one value per tone. lengths[i] is the length of tone
    // i + 1's field; kLongField there stands for the next entry of
    // longLengths (a field built from a string may be long).
    static constexpr uint8_t kLongField = 255;
    class FieldWalk;
    struct Column {
        uint32_t begin;
        uint32_t headingLength;
        std::vector<uint8_t> lengths;
        std::vector<uint32_t> longLengths;
    };

    // A column is built behind the stored fields: the heading first
    // (false when it does not fit), then each tone's field, kept while the
    // joined text still fits; the column counts once it ends. The store
    // holds less than the joined text, so a kept field always lies in it.
    bool BeginColumn(const CString& heading);
    bool KeepField(int tone, size_t count) {
        m_nBuildLength += count + 1;
        if (m_nBuildLength + 1 > kCapacity) return false;
        m_nBuildStored += count;
        if (count < kLongField) {
            m_building.lengths[size_t(tone - 1)] = uint8_t(count);
        } else {
            m_building.lengths[size_t(tone - 1)] = kLongField;
            m_building.longLengths.push_back(uint32_t(count));
        }
        return true;
    }
    // Copies a field into the store and keeps it.
    bool CopyField(int tone, const char16_t* text, size_t count);
    BOOL EndColumn();

    int m_nTones;
    size_t m_nLength; // of the joined text
    // Makes the store hold at least units (at most kCapacity + kSlack),
    // keeping what it holds.
    void Reserve(size_t units);

    struct FreeUnits {
        void operator()(char16_t* units) const { std::free(units); }
    };

    // The fields of every column, in column order, m_nStored units of them,
    // in a store of m_nRoom units. The fields take less room than the joined
    // text; the store doubles as they need, so a table of few tones takes
    // little memory and a large one copies each unit only a few times. The
    // kSlack units past the fields are set, so that a short field can be
    // copied as a whole block.
    static constexpr size_t kSlack = 32;
    std::unique_ptr<char16_t[], FreeUnits> m_store;
    size_t m_nRoom = 0;
    size_t m_nStored = 0;
    std::vector<Column> m_columns;
    Column m_building{};
    size_t m_nBuildLength = 0;
    size_t m_nBuildStored = 0;
    mutable std::u16string m_text;
    mutable bool m_bJoined = false;
};

// The largest tone count, at most count (and at least 0), whose "Ton;" and
// tone-number lines fit the tone table.
int MpClampToneCount(int count);

// The count pass of a tone-table export (a target with neither file nor
// table): the tone count raised to the tones the record holds. Does
// nothing on any other target.
void MpRaiseToneCount(const MpCsvTarget& target, int* toneCount, long long held);

#pragma GCC visibility pop

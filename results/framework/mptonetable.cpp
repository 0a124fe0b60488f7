#include "mptonetable.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <cstdio>
#include <iterator>

namespace {

size_t DigitCount(int n) {
    size_t digits = 1;
    for (; n >= 10; n /= 10)
        ++digits;
    return digits;
}

// Length of "Ton;\n" and the lines "n;\n" for n = 1 to count.
size_t BaseLength(int count) {
    size_t length = 5;
    for (int n = 1; n <= count; ++n)
        length += DigitCount(n) + 2;
    return length;
}

int MaxToneCount() {
    static const int max = [] {
        int count = 0;
        size_t length = 5;
        while (length + DigitCount(count + 1) + 2 + 1 <= CMpToneTable::kCapacity) {
            ++count;
            length += DigitCount(count) + 2;
        }
        return count;
    }();
    return max;
}

// Copies a field: most are a few units long, for which a plain loop beats a
// library call.
inline void CopyUnits(const char16_t* from, size_t count, char16_t* to) {
    for (size_t i = 0; i < count; ++i)
        to[i] = from[i];
}

} // namespace

int MpClampToneCount(int count) {
    if (count <= 0) return 0;
    return count < MaxToneCount() ? count : MaxToneCount();
}

CMpToneTable::CMpToneTable(int toneCount)
    : m_nTones(MpClampToneCount(toneCount)), m_nLength(BaseLength(m_nTones)) {}

void CMpToneTable::Reserve(size_t units) {
    units = std::min(units, kCapacity);
    if (units <= m_nRoom) return;
    // Small tables start at a few thousand units; from there the room
    // doubles. realloc keeps what is stored: a large store is moved by
    // remapping its pages, not copied and touched anew.
    const size_t room = std::min(std::max({units, 2 * m_nRoom, size_t(4096)}), kCapacity);
    auto* grown = static_cast<char16_t*>(std::realloc(m_store.get(), room * sizeof(char16_t)));
    if (!grown) throw std::bad_alloc();
    (void)m_store.release();
    m_store.reset(grown);
    m_nRoom = room;
}

template <class FieldOf> BOOL CMpToneTable::AppendFields(const CString& heading, FieldOf&& fieldOf) {
    Column column{uint32_t(m_nStored), {}};
    column.ends.reserve(size_t(m_nTones) + 1);
    size_t length = m_nLength;
    size_t stored = m_nStored;
    // A field is written into the store behind the fields before it and
    // kept while the joined text still fits; the store holds less than the
    // joined text, so a kept field always lies inside it.
    auto keep = [&](size_t count) {
        length += count + 1;
        if (length + 1 > kCapacity) return false;
        stored += count;
        column.ends.push_back(uint32_t(stored));
        return true;
    };
    auto copy = [&](const char16_t* text, size_t count) {
        if (count > kCapacity - stored) return false;
        Reserve(stored + count);
        CopyUnits(text, count, m_store.get() + stored);
        return keep(count);
    };
    bool added = copy(heading.GetString(), size_t(heading.GetLength()));
    for (int n = 1; n <= m_nTones && added; ++n)
        added = fieldOf(n, copy, keep, stored);
    if (!added) return FALSE;
    m_columns.push_back(std::move(column));
    m_nStored = stored;
    m_nLength = length;
    m_bJoined = false;
    return TRUE;
}

BOOL CMpToneTable::AppendColumn(const CString& heading, const std::function<CString(int tone)>& value) {
    return AppendFields(heading, [&](int tone, auto& copy, auto&, size_t) {
        const CString field = value ? value(tone) : CString();
        return copy(field.GetString(), size_t(field.GetLength()));
    });
}

BOOL CMpToneTable::AppendFieldColumn(const CString& heading,
                                     const std::function<void(int tone, CMpToneField& field)>& value) {
    return AppendFields(heading, [&](int tone, auto&, auto& keep, size_t stored) {
        // Room for the longest field, so that the store does not move while
        // the field is built in it.
        Reserve(stored + CMpToneField::kCapacity);
        CMpToneField field(m_store.get() + stored, kCapacity - stored);
        if (value) value(tone, field);
        return keep(field.Length());
    });
}

BOOL CMpToneTable::WriteText(const std::function<BOOL(const char16_t* text, size_t length)>& sink) const {
    // Fields go into a fixed buffer handed on whenever the next field would
    // not fit; a field longer than the buffer goes on by itself.
    constexpr size_t kPiece = 32768;
    std::vector<char16_t> buffer(kPiece);
    size_t used = 0;
    bool ok = true;
    auto flush = [&] {
        if (ok && used > 0) ok = sink(buffer.data(), used) != FALSE;
        used = 0;
    };
    auto put = [&](const char16_t* from, size_t length) {
        if (length > kPiece - used) {
            flush();
            if (length > kPiece) {
                if (ok) ok = sink(from, length) != FALSE;
                return;
            }
        }
        CopyUnits(from, length, buffer.data() + used);
        used += length;
    };
    for (int line = 0; line <= m_nTones && ok; ++line) {
        if (line == 0) {
            put(u"Ton;", 4);
        } else {
            char digits[16];
            char16_t number[16];
            const int count = snprintf(digits, sizeof digits, "%d;", line);
            for (int i = 0; i < count; ++i)
                number[i] = char16_t(digits[i]);
            put(number, size_t(count));
        }
        for (const Column& column : m_columns) {
            const size_t start = line == 0 ? column.begin : column.ends[size_t(line - 1)];
            const size_t length = column.ends[size_t(line)] - start;
            if (length < kPiece - used) {
                // The field and its ";" fit the buffer: no further checks.
                CopyUnits(m_store.get() + start, length, buffer.data() + used);
                buffer[used + length] = u';';
                used += length + 1;
                continue;
            }
            put(m_store.get() + start, length);
            put(u";", 1);
        }
        put(u"\n", 1);
    }
    flush();
    return ok ? TRUE : FALSE;
}

bool CMpToneTable::HoldsValuesPast(int tone) const {
    for (const Column& column : m_columns)
        for (int line = std::max(tone, 0) + 1; line <= m_nTones; ++line) {
            const size_t start = column.ends[size_t(line - 1)], end = column.ends[size_t(line)];
            for (size_t i = start; i < end; ++i)
                if (m_store[i] != u';') return true;
        }
    return false;
}

void CMpToneTable::KeepTones(int count) {
    if (count < 0 || count >= m_nTones) return;
    m_nTones = count;
    m_nLength = BaseLength(count);
    for (Column& column : m_columns) {
        column.ends.resize(size_t(count) + 1);
        m_nLength += column.ends.back() - column.begin + size_t(count) + 1;
    }
    m_bJoined = false;
}

const std::u16string& CMpToneTable::GetText() const {
    if (m_bJoined) return m_text;
    m_text.clear();
    m_text.reserve(m_nLength);
    WriteText([this](const char16_t* text, size_t length) {
        m_text.append(text, length);
        return TRUE;
    });
    m_bJoined = true;
    return m_text;
}

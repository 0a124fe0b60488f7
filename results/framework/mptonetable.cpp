#include "mptonetable.h"

#include <algorithm>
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

void CMpToneField::Append(const char16_t* text, size_t length) {
    const size_t count = std::min(length, kCapacity - m_nLength);
    CopyUnits(text, count, m_text + m_nLength);
    m_nLength += count;
}

void CMpToneField::AppendScaled(long units, int decimals) {
    char16_t text[32];
    char16_t* const end = text + std::size(text);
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

template <class FieldOf> BOOL CMpToneTable::AppendFields(const CString& heading, FieldOf&& fieldOf) {
    if (!m_store) m_store.reset(new char16_t[kCapacity]);
    Column column{uint32_t(m_nStored), {}};
    column.ends.reserve(size_t(m_nTones) + 1);
    size_t length = m_nLength;
    size_t stored = m_nStored;
    bool added = true;
    auto add = [&](const char16_t* text, size_t count) {
        length += count + 1;
        if (length + 1 > kCapacity) {
            added = false;
            return;
        }
        // The store holds less than the joined text, so the field fits.
        CopyUnits(text, count, m_store.get() + stored);
        stored += count;
        column.ends.push_back(uint32_t(stored));
    };
    add(heading.GetString(), size_t(heading.GetLength()));
    for (int n = 1; n <= m_nTones && added; ++n)
        fieldOf(n, add);
    if (!added) return FALSE;
    m_columns.push_back(std::move(column));
    m_nStored = stored;
    m_nLength = length;
    m_bJoined = false;
    return TRUE;
}

BOOL CMpToneTable::AppendColumn(const CString& heading, const std::function<CString(int tone)>& value) {
    return AppendFields(heading, [&](int tone, auto& add) {
        const CString field = value ? value(tone) : CString();
        add(field.GetString(), size_t(field.GetLength()));
    });
}

BOOL CMpToneTable::AppendFieldColumn(const CString& heading,
                                     const std::function<void(int tone, CMpToneField& field)>& value) {
    return AppendFields(heading, [&](int tone, auto& add) {
        CMpToneField field;
        if (value) value(tone, field);
        add(field.Data(), field.Length());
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

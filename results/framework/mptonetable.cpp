#include "mptonetable.h"

#include "mptypes.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <new>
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

// The tone number of a line and its ";", counted up in place from 0.
class ToneNumber {
public:
    ToneNumber() = default;
    ToneNumber(const ToneNumber&) = delete; // points into itself
    ToneNumber& operator=(const ToneNumber&) = delete;
    void Next() {
        char16_t* digit = m_text + kDigits - 1;
        while (*digit == u'9') {
            *digit = u'0';
            --digit;
        }
        if (*digit == u' ')
            *digit = u'1';
        else
            ++*digit;
        if (digit < m_first) m_first = digit;
    }
    const char16_t* Text() const { return m_first; }
    size_t Length() const { return size_t(m_text + kDigits + 1 - m_first); }

private:
    static constexpr int kDigits = 12;
    char16_t m_text[kDigits + 1] = {u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u'0', u';'};
    char16_t* m_first = m_text + kDigits - 1;
};

} // namespace

void MpRaiseToneCount(const MpCsvTarget& target, int* toneCount, long long held) {
    if (target.file || target.tones || !toneCount) return;
    if (held > *toneCount) *toneCount = int(std::min<long long>(held, INT_MAX));
}

int MpClampToneCount(int count) {
    if (count <= 0) return 0;
    return count < MaxToneCount() ? count : MaxToneCount();
}

CMpToneTable::CMpToneTable(int toneCount)
    : m_nTones(MpClampToneCount(toneCount)), m_nLength(BaseLength(m_nTones)) {}

void CMpToneTable::Reserve(size_t units) {
    units = std::min(units, kCapacity + kSlack);
    if (units <= m_nRoom) return;
    // Small tables start at a few thousand units; from there the room
    // doubles. realloc keeps what is stored: a large store is moved by
    // remapping its pages, not copied and touched anew.
    const size_t room = std::min(std::max({units, 2 * m_nRoom, size_t(4096)}), kCapacity + kSlack);
    auto* grown = static_cast<char16_t*>(std::realloc(m_store.get(), room * sizeof(char16_t)));
    if (!grown) throw std::bad_alloc();
    (void)m_store.release();
    m_store.reset(grown);
    m_nRoom = room;
}

bool CMpToneTable::BeginColumn(const CString& heading) {
    m_building = Column{uint32_t(m_nStored), 0, std::vector<uint8_t>(size_t(m_nTones)), {}};
    m_nBuildLength = m_nLength;
    m_nBuildStored = m_nStored;
    const size_t count = size_t(heading.GetLength());
    m_nBuildLength += count + 1;
    if (m_nBuildLength + 1 > kCapacity) return false;
    Reserve(m_nBuildStored + count);
    CopyUnits(heading.GetString(), count, m_store.get() + m_nBuildStored);
    m_nBuildStored += count;
    m_building.headingLength = uint32_t(count);
    return true;
}

bool CMpToneTable::CopyField(int tone, const char16_t* text, size_t count) {
    if (count > kCapacity - m_nBuildStored) return false;
    Reserve(m_nBuildStored + count);
    CopyUnits(text, count, m_store.get() + m_nBuildStored);
    return KeepField(tone, count);
}

BOOL CMpToneTable::EndColumn() {
    m_columns.push_back(std::move(m_building));
    m_building = Column{};
    m_nStored = m_nBuildStored;
    m_nLength = m_nBuildLength;
    m_bJoined = false;
    Reserve(m_nStored + kSlack);
    std::fill_n(m_store.get() + m_nStored, kSlack, u'\0');
    return TRUE;
}

BOOL CMpToneTable::AppendColumn(const CString& heading, const std::function<CString(int tone)>& value) {
    if (!BeginColumn(heading)) return FALSE;
    for (int tone = 1; tone <= m_nTones; ++tone) {
        const CString field = value ? value(tone) : CString();
        if (!CopyField(tone, field.GetString(), size_t(field.GetLength()))) return FALSE;
    }
    return EndColumn();
}

// Where each column's next field starts in the store, walking the tone
// lines in order.
class CMpToneTable::FieldWalk {
public:
    explicit FieldWalk(const Column& column)
        : m_lengths(column.lengths.data()), m_longLengths(column.longLengths.data()),
          m_at(column.begin + column.headingLength) {}
    // The field of the next tone line: its start in the store and length.
    size_t Next(size_t* length) {
        size_t count = *m_lengths++;
        if (count == kLongField) count = *m_longLengths++;
        *length = count;
        const size_t start = m_at;
        m_at += count;
        return start;
    }

private:
    const uint8_t* m_lengths;
    const uint32_t* m_longLengths;
    size_t m_at;
};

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
    put(u"Ton;", 4);
    for (const Column& column : m_columns) {
        put(m_store.get() + column.begin, column.headingLength);
        put(u";", 1);
    }
    put(u"\n", 1);
    std::vector<FieldWalk> walks(m_columns.begin(), m_columns.end());
    ToneNumber number;
    for (int line = 1; line <= m_nTones && ok; ++line) {
        number.Next();
        put(number.Text(), number.Length());
        for (FieldWalk& walk : walks) {
            size_t length;
            const char16_t* field = m_store.get() + walk.Next(&length);
            if (length <= kSlack && kSlack + 1 <= kPiece - used) {
                // Most fields are short: copied as a block of kSlack units
                // (the store holds that many past its last field), then the
                // ";" goes over what is past the field.
                std::memcpy(buffer.data() + used, field, kSlack * sizeof(char16_t));
                buffer[used + length] = u';';
                used += length + 1;
                continue;
            }
            put(field, length);
            put(u";", 1);
        }
        put(u"\n", 1);
    }
    flush();
    return ok ? TRUE : FALSE;
}

bool CMpToneTable::HoldsValuesPast(int tone) const {
    for (const Column& column : m_columns) {
        FieldWalk walk(column);
        for (int line = 1; line <= m_nTones; ++line) {
            size_t length;
            const size_t start = walk.Next(&length);
            if (line <= tone) continue;
            for (size_t i = start; i < start + length; ++i)
                if (m_store[i] != u';') return true;
        }
    }
    return false;
}

void CMpToneTable::KeepTones(int count) {
    if (count < 0 || count >= m_nTones) return;
    m_nLength = BaseLength(count);
    for (Column& column : m_columns) {
        FieldWalk walk(column);
        size_t fields = 0;
        for (int line = 1; line <= count; ++line) {
            size_t length;
            walk.Next(&length);
            fields += length;
        }
        m_nLength += column.headingLength + fields + size_t(count) + 1;
        column.lengths.resize(size_t(count));
    }
    m_nTones = count;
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

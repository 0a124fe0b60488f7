#include "mptonetable.h"

#include <cstdio>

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

void AppendNumber(std::u16string& text, int n) {
    char digits[16];
    int length = snprintf(digits, sizeof digits, "%d", n);
    for (int i = 0; i < length; ++i)
        text += char16_t(digits[i]);
}

} // namespace

int MpClampToneCount(int count) {
    if (count <= 0) return 0;
    return count < MaxToneCount() ? count : MaxToneCount();
}

CMpToneTable::CMpToneTable(int toneCount)
    : m_nTones(MpClampToneCount(toneCount)), m_nLength(BaseLength(m_nTones)) {}

BOOL CMpToneTable::AppendColumn(const CString& heading, const std::function<CString(int tone)>& value) {
    Column column;
    column.ends.reserve(size_t(m_nTones) + 1);
    size_t length = m_nLength;
    auto add = [&](const CString& field) {
        length += size_t(field.GetLength()) + 1;
        if (length + 1 > kCapacity) return false;
        column.text.append(field.GetString(), size_t(field.GetLength()));
        column.ends.push_back(uint32_t(column.text.size()));
        return true;
    };
    if (!add(heading)) return FALSE;
    for (int n = 1; n <= m_nTones; ++n)
        if (!add(value ? value(n) : CString())) return FALSE;
    m_columns.push_back(std::move(column));
    m_nLength = length;
    m_bJoined = false;
    return TRUE;
}

const std::u16string& CMpToneTable::GetText() const {
    if (m_bJoined) return m_text;
    m_text.clear();
    m_text.reserve(m_nLength);
    for (int line = 0; line <= m_nTones; ++line) {
        if (line == 0)
            m_text += u"Ton;";
        else {
            AppendNumber(m_text, line);
            m_text += u';';
        }
        for (const Column& column : m_columns) {
            const size_t start = line == 0 ? 0 : column.ends[size_t(line - 1)];
            m_text.append(column.text, start, column.ends[size_t(line)] - start);
            m_text += u';';
        }
        m_text += u'\n';
    }
    m_bJoined = true;
    return m_text;
}

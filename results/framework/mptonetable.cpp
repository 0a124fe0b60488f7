#include "mptonetable.h"

#include <vector>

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

CMpToneTable::CMpToneTable(int toneCount) : m_nTones(MpClampToneCount(toneCount)) {
    m_text.reserve(BaseLength(m_nTones));
    m_text += u"Ton;\n";
    for (int n = 1; n <= m_nTones; ++n) {
        AppendNumber(m_text, n);
        m_text += u";\n";
    }
}

BOOL CMpToneTable::AppendColumn(const CString& heading, const std::function<CString(int tone)>& value) {
    std::vector<CString> values(static_cast<size_t>(m_nTones));
    size_t added = size_t(heading.GetLength()) + 1;
    for (int n = 1; n <= m_nTones; ++n) {
        if (value) values[size_t(n - 1)] = value(n);
        added += size_t(values[size_t(n - 1)].GetLength()) + 1;
    }
    if (m_text.size() + added + 1 > kCapacity) return FALSE;

    std::u16string merged;
    merged.reserve(m_text.size() + added);
    size_t line = 0, start = 0;
    while (start < m_text.size()) {
        size_t end = m_text.find(u'\n', start);
        if (end == std::u16string::npos) end = m_text.size();
        merged.append(m_text, start, end - start);
        const CString& field = line == 0 ? heading : values[line - 1];
        merged.append(field.GetString(), size_t(field.GetLength()));
        merged += u';';
        if (end < m_text.size()) merged += u'\n';
        start = end + 1;
        ++line;
    }
    m_text.swap(merged);
    return TRUE;
}

// Words of the packed filter settings record at any address: most of its
// words sit at odd offsets, so they are read and written by bytes, never
// through a DWORD pointer or reference that would claim their alignment.
#pragma once

#include "filter_settings.h"

#include <afx.h>

#include <cstddef>
#include <cstring>

// One word.
class RecordWord {
public:
    RecordWord() = default;
    explicit RecordWord(void* at) : m_at(static_cast<BYTE*>(at)) {}

    explicit operator bool() const { return m_at != nullptr; }
    DWORD Get() const {
        DWORD value = 0;
        if (m_at) std::memcpy(&value, m_at, sizeof value);
        return value;
    }
    void Set(DWORD value) const {
        if (m_at) std::memcpy(m_at, &value, sizeof value);
    }

private:
    BYTE* m_at = nullptr;
};

// A run of words, such as an array of pass flags; indexes outside it read 0
// and write nothing.
class RecordWords {
public:
    RecordWords(void* at, unsigned count) : m_at(static_cast<BYTE*>(at)), m_count(count) {}

    unsigned Count() const { return m_count; }
    DWORD Get(size_t i) const { return i < m_count ? RecordWord(m_at + 4 * i).Get() : 0; }
    void Set(size_t i, DWORD value) const {
        if (i < m_count) RecordWord(m_at + 4 * i).Set(value);
    }

private:
    BYTE* m_at;
    unsigned m_count;
};

// The address of a member of the record, and its words.
#define QX_RECORD_AT(settings, member) (reinterpret_cast<BYTE*>(settings) + offsetof(FILTER_SETTINGS, member))
#define QX_RECORD_WORD(settings, member) RecordWord(QX_RECORD_AT(settings, member))
#define QX_RECORD_WORDS(settings, member)                                                                    \
    RecordWords(QX_RECORD_AT(settings, member), unsigned(sizeof(FILTER_SETTINGS::member) / sizeof(DWORD)))

// The block of V5 protocol class `protocol` (0 to V5_PROTOCOLS - 1).
inline BYTE* V5ProtocolBlock(FILTER_SETTINGS* settings, int protocol) {
    return QX_RECORD_AT(settings, v5) + size_t(protocol) * sizeof(FILTER_V5_PROTOCOL);
}

// A NUL-terminated text field of `units` UTF-16 units, read within the
// field (NUL or not) and up to maxChars characters.
inline CString ReadRecordText(const void* at, int units, int maxChars) {
    WCHAR buffer[256] = {};
    const int n = units < 256 ? units : 256;
    std::memcpy(buffer, at, size_t(n) * sizeof(WCHAR));
    int length = 0;
    while (length < n && length < maxChars && buffer[length])
        ++length;
    return CString(buffer, length);
}

// The decode pane's RTF stream and the text the control makes of it.
#include "decodertf.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The colour index of each output code; the same table colours the trace
// table's rows.
constexpr BYTE kEntryColour[21] = {1, 0, 9, 0, 1, 3, 9, 5, 0, 1, 6, 7, 8, 2, 3, 1, 0, 7, 7, 9, 0};

constexpr char kLineEnd[] = "\\line ";
constexpr size_t kLineEndSize = sizeof kLineEnd - 1;

// The size of each byte's RTF: markup characters take a backslash, control
// bytes and bytes 0x80-0xFF are written as \'hh.
constexpr auto kEscapedSize = [] {
    std::array<unsigned char, 256> size{};
    for (int c = 0; c < 256; ++c)
        size[c] = (c == '\\' || c == '{' || c == '}') ? 2 : (c < 0x20 || c >= 0x7F) ? 4 : 1;
    return size;
}();

size_t EscapedSize(unsigned char c) {
    return kEscapedSize[c];
}

// Appends the RTF of text[from, n) while it fits in room bytes, whole units
// only, runs of bytes that need no escape at once; where it stopped.
size_t AppendRtfEscapedText(std::string& out, const unsigned char* text, size_t from, size_t n, size_t room) {
    size_t used = 0, run = from, i = from;
    for (; i < n; ++i) {
        const size_t size = EscapedSize(text[i]);
        if (used + size > room) break;
        used += size;
        if (size > 1) {
            out.append(reinterpret_cast<const char*>(text + run), i - run);
            AppendRtfEscaped(out, text[i]);
            run = i + 1;
        }
    }
    out.append(reinterpret_cast<const char*>(text + run), i - run);
    return i;
}

void AppendColour(std::string& out, int colour) {
    out += "\\cf";
    out += char('0' + colour);
    out += ' ';
}

constexpr size_t kColourSize = 5; // "\cfN "

} // namespace

const char CDecodeRtfWriter::kHeader[] =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fmodern Courier New;}}\n"
    "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green150\\blue0;"
    "\\red0\\green0\\blue255;"
    "\\red128\\green0\\blue0;\\red0\\green75\\blue0;\\red0\\green0\\blue128;\\red128\\green0\\blue128;"
    "\\red0\\green128\\blue128;\\red128\\green128\\blue128;}\n"
    "\\deflang1033\\pard\\plain\\f1\\fs16 ";
// The closing bytes include their NUL.
const char CDecodeRtfWriter::kTrailer[] = " \n\\par }";
static_assert(sizeof CDecodeRtfWriter::kHeader - 1 == CDecodeRtfWriter::kHeaderSize);
static_assert(sizeof CDecodeRtfWriter::kTrailer == CDecodeRtfWriter::kTrailerSize);

int DecodeEntryColour(WORD code) {
    return code < sizeof kEntryColour ? kEntryColour[code] : 0;
}

void AppendRtfEscaped(std::string& out, unsigned char c) {
    static const char kHex[] = "0123456789abcdef";
    switch (EscapedSize(c)) {
    case 1:
        out += char(c);
        break;
    case 2:
        out += '\\';
        out += char(c);
        break;
    default:
        out += "\\'";
        out += kHex[c >> 4];
        out += kHex[c & 15];
        break;
    }
}

void CDecodeRtfWriter::Reset(const BYTE* entries, DWORD used) {
    m_data = entries;
    m_used = entries ? used : 0;
    m_phase = Phase::Header;
    m_fixedAt = 0;
    m_entryAt = 0;
    m_haveEntry = false;
    m_textAt = 0;
    m_carry.clear();
}

bool CDecodeRtfWriter::NextEntry() {
    if (m_entryAt + 2 > m_used) return false;
    const BYTE* p = m_data + m_entryAt;
    m_entry.code = WORD(p[0] | (p[1] << 8));
    m_entry.text = reinterpret_cast<const char*>(p + 2);
    const void* nul = std::memchr(p + 2, 0, m_used - m_entryAt - 2);
    m_entry.length = nul ? size_t(static_cast<const BYTE*>(nul) - (p + 2)) : size_t(m_used - m_entryAt - 2);
    m_entryAt += DWORD(2 + m_entry.length + 1);
    m_textAt = 0;
    m_haveEntry = true;
    return true;
}

size_t CDecodeRtfWriter::AppendText(std::string& out, size_t room, int& callColour) {
    const size_t start = out.size();
    const int colour = DecodeEntryColour(m_entry.code);
    const auto* text = reinterpret_cast<const unsigned char*>(m_entry.text);
    size_t i = m_textAt;
    if (colour != callColour) {
        const size_t first = i < m_entry.length ? EscapedSize(text[i]) : 0;
        if (kColourSize + first > room) return 0;
        AppendColour(out, colour);
        callColour = colour;
    }
    m_textAt = AppendRtfEscapedText(out, text, i, m_entry.length, room - (out.size() - start));
    return out.size() - start;
}

LONG CDecodeRtfWriter::Read(BYTE* dest, LONG cb) {
    if (!dest || cb <= 0) return 0;
    const size_t size = size_t(cb);
    size_t n = std::min(size, m_carry.size());
    std::memcpy(dest, m_carry.data(), n);
    m_carry.erase(0, n);
    if (!m_carry.empty()) return LONG(n);

    auto copyFixed = [&](const char* bytes, size_t total) {
        const size_t k = std::min(total - m_fixedAt, size - n);
        std::memcpy(dest + n, bytes + m_fixedAt, k);
        m_fixedAt += k;
        n += k;
        return m_fixedAt == total;
    };
    // Writes a unit that is larger than the whole call: its start now, the
    // rest at the start of the next call.
    auto splitUnit = [&](const std::string& unit) {
        const size_t k = std::min(unit.size(), size - n);
        std::memcpy(dest + n, unit.data(), k);
        n += k;
        m_carry.assign(unit, k, std::string::npos);
    };

    if (m_phase == Phase::Header) {
        // The header has a call of its own.
        if (copyFixed(kHeader, kHeaderSize)) {
            m_phase = Phase::Entries;
            m_fixedAt = 0;
        }
        return LONG(n);
    }
    int callColour = -1;
    std::string rtf;
    while (m_phase == Phase::Entries && n < size) {
        if (!m_haveEntry && !NextEntry()) {
            m_phase = Phase::Trailer;
            break;
        }
        const size_t room = size - n;
        rtf.clear();
        if (m_entry.IsLineEnd()) {
            if (kLineEndSize <= room) {
                std::memcpy(dest + n, kLineEnd, kLineEndSize);
                n += kLineEndSize;
            } else if (n == 0) {
                splitUnit(kLineEnd);
            } else {
                return LONG(n); // waits for the next call
            }
            m_haveEntry = false;
            continue;
        }
        // The whole entry when it fits; in an empty call as much as fits.
        const size_t before = m_textAt;
        int colour = callColour;
        AppendText(rtf, room, colour);
        const bool whole = m_textAt == m_entry.length;
        if (!whole && n > 0) {
            m_textAt = before; // waits for the next call
            return LONG(n);
        }
        if (rtf.empty() && !whole) {
            // Not even the colour and one byte fit: split that unit.
            std::string unit;
            if (DecodeEntryColour(m_entry.code) != callColour)
                AppendColour(unit, DecodeEntryColour(m_entry.code));
            AppendRtfEscaped(unit, static_cast<unsigned char>(m_entry.text[m_textAt++]));
            colour = DecodeEntryColour(m_entry.code);
            splitUnit(unit);
        } else {
            std::memcpy(dest + n, rtf.data(), rtf.size());
            n += rtf.size();
        }
        callColour = colour;
        if (m_textAt == m_entry.length) m_haveEntry = false;
        if (!m_carry.empty()) return LONG(n);
    }
    if (m_phase == Phase::Trailer && n < size) {
        if (copyFixed(kTrailer, kTrailerSize)) m_phase = Phase::Done;
    }
    return LONG(n);
}

DWORD CALLBACK CDecodeRtfWriter::StreamCallback(DWORD_PTR cookie, LPBYTE dest, LONG cb, LONG* written) {
    auto* writer = reinterpret_cast<CDecodeRtfWriter*>(cookie);
    const LONG n = writer ? writer->Read(dest, cb) : 0;
    if (written) *written = n;
    return 0;
}

std::string DecodeEntriesToRtf(const BYTE* entries, DWORD used) {
    std::string out(CDecodeRtfWriter::kHeader, CDecodeRtfWriter::kHeaderSize);
    int colour = -1;
    ForEachDecodeEntry(entries, used, [&](const DecodeEntry& e) {
        if (e.IsLineEnd()) {
            out += kLineEnd;
            return;
        }
        if (DecodeEntryColour(e.code) != colour) {
            colour = DecodeEntryColour(e.code);
            AppendColour(out, colour);
        }
        AppendRtfEscapedText(out, reinterpret_cast<const unsigned char*>(e.text), 0, e.length, SIZE_MAX);
    });
    out.append(CDecodeRtfWriter::kTrailer, CDecodeRtfWriter::kTrailerSize);
    return out;
}

void AppendDecodeEntriesText(std::string& out, const BYTE* entries, DWORD used) {
    ForEachDecodeEntry(entries, used, [&](const DecodeEntry& e) {
        if (e.IsLineEnd()) {
            out += "\r\n";
            return;
        }
        // A CR of the record's own bytes ends a paragraph in the control too.
        const char* p = e.text;
        const char* end = e.text + e.length;
        while (p < end) {
            const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(end - p)));
            if (!cr) {
                out.append(p, end);
                break;
            }
            out.append(p, cr);
            out += "\r\n";
            p = cr + 1;
        }
    });
    out += " \r\n";
}

std::string DecodeEntriesToText(const BYTE* entries, DWORD used) {
    std::string out;
    AppendDecodeEntriesText(out, entries, used);
    return out;
}

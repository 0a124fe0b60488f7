#include "iptvimport.h"

#include "structfile.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr size_t kMaxLine = 4095;
constexpr size_t kMaxField = 255;

struct Layout {
    WORD id;
    int countOffset; // -1: the count is fixed
    int fixedCount;
    int firstEntry;
    int entrySize;
};
constexpr Layout kImportLayouts[] = {
    {0xfb, 4, 0, 5, 21},
    {0xd8, -1, 250, 4, 21},
    {0xdc, -1, 250, 4, 31},
    {0x137, -1, 250, 4, 35},
};

// The decimal number the text starts with (C's atoi, without overflow).
long ParseDecimal(std::string_view text) {
    std::string s(text.substr(0, 32));
    return std::strtol(s.c_str(), nullptr, 10);
}

// a.b.c.d into the four bytes from high to low: a into bytes[3], d into
// bytes[0]; each part from its first three characters, its low 8 bits kept.
// Parts behind a missing "." stay as they were.
void ParseAddress(std::string_view field, BYTE* bytes) {
    for (int part = 3; part >= 0; --part) {
        const size_t dot = part > 0 ? field.find('.') : std::string_view::npos;
        bytes[part] = (BYTE)ParseDecimal(field.substr(0, std::min<size_t>(3, dot)));
        if (part == 0) break;
        if (dot == std::string_view::npos) return;
        field.remove_prefix(dot + 1);
    }
}

// The text up to the next ";" (or the line's end when allowed), cut to 255
// characters; the line moves past the separator. FALSE: no ";" where one
// was required.
bool TakeField(std::string_view& line, std::string_view& field, bool endMayClose) {
    const size_t semi = line.find(';');
    if (semi == std::string_view::npos && !endMayClose) return false;
    field = line.substr(0, semi);
    line.remove_prefix(semi == std::string_view::npos ? line.size() : semi + 1);
    if (field.size() > kMaxField) field = field.substr(0, kMaxField);
    return true;
}

// One line into one entry; false on a format error (fields before it written).
bool ImportLine(std::string_view line, BYTE* entry, int entrySize) {
    const bool withSource = entrySize == 35;
    const int portOffset = withSource ? 8 : 4;
    const int nameOffset = portOffset + 2;
    const int nameField = entrySize == 21 ? 15 : 25;
    const int nameMax = entrySize == 21 ? 15 : 24;
    std::string_view field;
    if (!TakeField(line, field, false)) return false;
    ParseAddress(field, entry);
    if (!TakeField(line, field, false)) return false;
    long port = ParseDecimal(field);
    if (port == 0) port = 1;
    entry[portOffset] = (BYTE)port;
    entry[portOffset + 1] = (BYTE)(port >> 8);
    TakeField(line, field, true);
    std::fill_n(entry + nameOffset, nameField, ' ');
    std::copy_n(field.data(), std::min<size_t>(field.size(), (size_t)nameMax), entry + nameOffset);
    TakeField(line, field, true);
    if (withSource) {
        std::fill_n(entry + 4, 4, 0);
        ParseAddress(field, entry + 4);
    }
    return true;
}

// The next line of the text without its line break; false at the end or at
// a line too long to read.
bool NextLine(std::string_view& text, std::string_view& line) {
    if (text.empty()) return false;
    const size_t end = text.find('\n');
    line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line.size() <= kMaxLine;
}

} // namespace

BOOL IptvChannelTableOf(BYTE* pRecord, IPTV_CHANNEL_TABLE& table) {
    const int length = pRecord[0] | pRecord[1] << 8;
    const WORD id = (WORD)(pRecord[2] | pRecord[3] << 8);
    for (const Layout& layout : kImportLayouts) {
        if (layout.id != id) continue;
        int count = layout.fixedCount;
        if (layout.countOffset >= 0) count = layout.countOffset < length ? pRecord[layout.countOffset] : 0;
        const int room = std::max(0, (length - layout.firstEntry) / layout.entrySize);
        table.pFirstEntry = pRecord + layout.firstEntry;
        table.nEntrySize = layout.entrySize;
        table.nEntries = std::min(count, room);
        return table.nEntries > 0;
    }
    return FALSE;
}

BOOL FindIptvChannelTable(const CStructFile& config, IPTV_CHANNEL_TABLE& table) {
    for (BYTE* record = config.NextRecord(nullptr); record; record = config.NextRecord(record)) {
        const WORD id = (WORD)(record[2] | record[3] << 8);
        if (std::any_of(std::begin(kImportLayouts), std::end(kImportLayouts),
                        [id](const Layout& l) { return l.id == id; }))
            return IptvChannelTableOf(record, table);
    }
    return FALSE;
}

IptvImportEnd ImportIptvChannels(const IPTV_CHANNEL_TABLE& table, std::string_view text, int* pImported) {
    *pImported = 0;
    std::string_view line;
    if (!NextLine(text, line)) return IptvImportEnd::Imported; // the heading
    BYTE* entry = table.pFirstEntry;
    while (NextLine(text, line)) {
        if (!ImportLine(line, entry, table.nEntrySize)) return IptvImportEnd::FormatError;
        if (++*pImported >= table.nEntries) return IptvImportEnd::LimitReached;
        entry += table.nEntrySize;
    }
    return IptvImportEnd::Imported;
}

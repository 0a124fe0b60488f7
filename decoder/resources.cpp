// The decoder's string table, registered under the library's module handle
// (the filter editor loads message and element names from it). Decoding
// reads an ANSI copy made once when the table is first used.
#include "resource.h"
#include "strings_core.h"
#include "strings_ie.h"
#include "strings_l2.h"
#include "strings_l3.h"
#include "strings_l3_names.h"
#include "strings_records.h"
#include "strings_rose.h"

#include "win/codepage.h"
#include "win/resources.h"

#include <cstring>
#include <memory>
#include <string>

namespace qxdec {
namespace {

using StringEntry = qx::StringTableEntry;

// Each .inc row expands to one {id, text} initializer, so the macro has to exist before the
// includes below.
#define QXS(id, text) {id, text},
const StringEntry kStrings[] = {
#include "strings_core.inc"
#include "strings_l2.inc"
#include "strings_l3.inc"
#include "strings_l3_names.inc"
#include "strings_ie.inc"
#include "strings_rose.inc"
#include "strings_records.inc"
};
#undef QXS

QX_STRING_TABLE(kStrings);

// Holds all converted texts back to back in one block; text_ and length_ are indexed by id and
// point into it, so returned pointers live as long as the table.
class AnsiTable {
public:
    AnsiTable() {
        // First pass only sizes the block; it must convert exactly as the second pass does, or the
        // copies would overrun.
        size_t total = 0;
        for (const StringEntry& e : kStrings)
            total += qx::ToAnsi(e.text).size() + 1;
        storage_ = std::make_unique<char[]>(total);
        char* p = storage_.get();
        for (const StringEntry& e : kStrings) {
            std::string a = qx::ToAnsi(e.text);
            std::memcpy(p, a.c_str(), a.size() + 1);
            // A skipped entry still takes its space in the block. When an id occurs twice, the
            // later row wins.
            if (e.id < QXD_MAX_STRING_ID && e.id != IDS_EMPTY) {
                text_[e.id] = p;
                length_[e.id] = static_cast<unsigned short>(a.size());
            }
            p += a.size() + 1;
        }
    }
    const char* Get(UINT id, int* length) const {
        // IDS_NONE (65535) fails the range test, IDS_EMPTY has a null slot; both give null and
        // leave *length untouched.
        if (id >= QXD_MAX_STRING_ID || !text_[id]) return nullptr;
        if (length) *length = length_[id];
        return text_[id];
    }

private:
    std::unique_ptr<char[]> storage_;
    const char* text_[QXD_MAX_STRING_ID] = {};
    unsigned short length_[QXD_MAX_STRING_ID] = {};
};

// Built on the first call; initialization of a local static is thread-safe.
const AnsiTable& Table() {
    static const AnsiTable table;
    return table;
}

} // namespace

const char* LoadDecoderString(UINT id) {
    return Table().Get(id, nullptr);
}

const char* LoadDecoderString(UINT id, int* length) {
    return Table().Get(id, length);
}

int LoadDecoderString(UINT id, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    int length = 0;
    const char* text = Table().Get(id, &length);
    if (!text) {
        buffer[0] = 0;
        return 0;
    }
    // With size 8 and a text of 12 characters, 7 are copied and the NUL goes to buffer[7].
    if (length > size - 1) length = size - 1;
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
    return length;
}

} // namespace qxdec

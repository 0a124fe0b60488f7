// The ip folder's page tests: sub-blocks of one profile container in one
// file, every sub id opening the page of its class, and edits typed or
// chosen in the grid reaching the file byte for byte.
#pragma once

#include "hcfg_page_fixture.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ip_page_bytes {
using Bytes = std::vector<BYTE>;
inline Bytes Ascii(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
inline Bytes Zeros(size_t n) {
    return Bytes(n, 0);
}
// The text's bytes filled up to n.
inline Bytes Padded(const std::string& text, size_t n, BYTE fill) {
    Bytes out = Ascii(text);
    out.resize(n, fill);
    return out;
}
} // namespace ip_page_bytes

struct IpPageFixture : HcfgPageFixture {
    using Lines = std::vector<std::pair<std::u16string, std::u16string>>;

    explicit IpPageFixture(WORD containerId) : container(containerId) {}
    const WORD container;

    // One file holding the sub-block (profile 0) and any other blocks; the
    // tree built anew; the sub-block's page shown.
    void Show(WORD subId, const Bytes& payload, const std::function<void(HcfgConfigBuilder&)>& more = {}) {
        ShowSubBlock(container, subId, payload, more);
    }
    Bytes Saved(WORD subId) { return SavedBlock(container, subId); }

    // A sub-block, the class of its page and the rows it shows.
    struct PageCase {
        WORD subId;
        const char* cls;
        Bytes payload;
        Lines shown;
    };
    // Every case's sub-block in one file: each opens its class's page with
    // its rows, nothing counts as modified and a save writes the same file.
    // The number of classes seen.
    size_t ExpectEveryPage(const std::vector<PageCase>& cases) {
        HcfgConfigBuilder b;
        for (const PageCase& c : cases)
            b.SubBlock(container, 0, c.subId, c.payload);
        WriteFile(b);
        const Bytes before = FileBytes();
        std::set<std::string> classes;
        for (const PageCase& c : cases) {
            SCOPED_TRACE(c.cls);
            if (!OpenPage(container, c.subId)) {
                ADD_FAILURE() << "no page";
                continue;
            }
            EXPECT_EQ(PageClass(), c.cls);
            EXPECT_EQ(Node()->m_Table.ppszPageClass[Node()->m_nRow], std::string(c.cls));
            EXPECT_EQ(Shown(), c.shown);
            classes.insert(c.cls);
        }
        EXPECT_FALSE(tree.IsAnyModified());
        Save();
        EXPECT_EQ(FileBytes(), before);
        return classes.size();
    }

    // What a user does on a page, the rows shown and the block's bytes after it.
    struct EditCase {
        const char* name;
        WORD subId;
        Bytes payload;
        std::function<void(IpPageFixture&)> act;
        Lines shown;                                   // empty: not checked
        std::vector<std::pair<size_t, Bytes>> patches; // block offset, bytes now there
        std::function<void(HcfgConfigBuilder&)> more = {};
    };
    // Each case on a file of its own: the block in the saved file is the
    // old one with the patches. The rows are checked right after the edit;
    // or, with bAtOnce, on the saved file's page, and the working copy must
    // hold the patches as soon as the edit ends.
    void ExpectEdits(const std::vector<EditCase>& cases, bool bAtOnce = false) {
        for (const EditCase& c : cases) {
            SCOPED_TRACE(c.name);
            Show(c.subId, c.payload, c.more);
            const Bytes block = PageBlock();
            c.act(*this);
            if (!bAtOnce && !c.shown.empty()) {
                EXPECT_EQ(Shown(), c.shown);
            }
            Bytes expected = block;
            for (const auto& [offset, bytes] : c.patches)
                expected = hcfg_page_bytes::Patched(expected, offset, bytes);
            if (bAtOnce) {
                EXPECT_EQ(PageBlock(), expected);
            }
            Save();
            EXPECT_EQ(Saved(c.subId), expected);
            if (bAtOnce && !c.shown.empty()) {
                if (!OpenPage(container, c.subId)) {
                    ADD_FAILURE() << "no page after the save";
                    continue;
                }
                EXPECT_EQ(Shown(), c.shown);
            }
        }
    }
};

// The access-profile page tests: sub-blocks of one profile container in
// one file, every sub id opening the page of its class, and edits typed or
// chosen in the grid written to the block at once and to the file.
#pragma once

#include "hcfg_page_fixture.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct IpPageFixture : HcfgPageFixture {
    using Lines = HcfgLines;
    using PageCase = HcfgPageCase;

    // Container 0: the pages of main-table blocks, each id a block id and
    // each payload the fields from block offset 4 on.
    explicit IpPageFixture(WORD containerId) : container(containerId) {}
    const WORD container;

    // One file holding the sub-block (profile 0) and any other blocks; the
    // tree built anew; the sub-block's page shown.
    void Show(WORD subId, const Bytes& payload, const std::function<void(HcfgConfigBuilder&)>& more = {}) {
        if (container)
            ShowSubBlock(container, subId, payload, more);
        else
            ShowMainBlock(subId, payload, more);
    }
    Bytes Saved(WORD subId) { return container ? SavedBlock(container, subId) : SavedBlock(subId); }
    CHcfgGridBasicDialog* Open(WORD subId) {
        return container ? OpenPage(container, subId) : OpenPage(subId);
    }

    // Every case's sub-block in one file: each opens its class's page, as
    // the block-type table names it, with its rows; a save keeps the file.
    size_t ExpectEveryPage(const std::vector<PageCase>& cases) {
        return ExpectEveryPageSavesUnchanged(container, cases, [this](const PageCase& c) {
            EXPECT_EQ(Node()->m_Table.ppszPageClass[Node()->m_nRow], std::string(c.cls));
        });
    }

    // What a user does on a page, the rows shown and the block's bytes after it.
    struct EditCase {
        const char* name;
        WORD subId;
        Bytes payload;
        std::function<void(IpPageFixture&)> act;
        Lines shown;                                   // of the saved file's page; empty: not checked
        std::vector<std::pair<size_t, Bytes>> patches; // block offset, bytes now there
    };
    // Each case on a file of its own: the block holds the patches as soon as
    // the edit ends, the saved file holds them too, and the saved file's
    // page shows the rows.
    void ExpectEdits(const std::vector<EditCase>& cases) {
        for (const EditCase& c : cases) {
            SCOPED_TRACE(c.name);
            Show(c.subId, c.payload);
            const Bytes expected = hcfg_page_bytes::Patched(PageBlock(), c.patches);
            c.act(*this);
            const Bytes applied = PageBlock();
            EXPECT_EQ(applied, expected) << hcfg_page_bytes::Differences(applied, expected);
            Save();
            const Bytes saved = Saved(c.subId);
            EXPECT_EQ(saved, expected) << hcfg_page_bytes::Differences(saved, expected);
            if (c.shown.empty()) continue;
            if (!Open(c.subId)) {
                ADD_FAILURE() << "no page after the save";
                continue;
            }
            EXPECT_EQ(Shown(), c.shown);
        }
    }
};

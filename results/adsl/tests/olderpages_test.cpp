// The configuration and ATM pages on an older fixed-layout protocol: their
// slot queries, and what the pages show when the view gives them the
// protocol in place of a container.
#include "adsl_host.h"

#include "adslconfigpage.h"
#include "adslresource.h"
#include "atmpages.h"
#include "measprot.h"

#include <gtest/gtest.h>

namespace olderpages_test {
namespace {

using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::OldBlock;
using Row = std::vector<std::u16string>;
using Rows = std::vector<Row>;

// An older protocol parsed from typed blocks.
class OlderProtocol {
public:
    explicit OlderProtocol(const std::vector<Bytes>& blocks)
        : m_file(viewerhost::OldBlockProtocolFile(blocks)) {
        protocol.ParseFile(m_file.data(), int(m_file.size()));
    }
    CMeasureProtocol protocol;

private:
    Bytes m_file;
};

// A configuration block (type byte first) with mode, protocol and profile.
Bytes ConfigBlock(BYTE type, size_t size, BYTE mode, const char* profile) {
    Bytes rest(size - 1, 0);
    rest[0] = mode;
    rest[1] = 6; // no protocol needed
    rest[2] = 255;
    for (size_t i = 0; profile[i]; ++i)
        rest[3 + i] = BYTE(profile[i]);
    return OldBlock(type, size, rest);
}

class AdslOlderPages : public viewerhost::ResultPages {
protected:
    // The rows of a page's grid made as the view makes it for an older
    // protocol.
    template <class Page> Rows Shown(CMeasureProtocol& protocol, CSpreadSheet Page::*grid) {
        Page page(nullptr);
        EXPECT_TRUE(page.HasData(&protocol));
        page.SetMeasureProtocol(&protocol);
        Rows rows;
        if (page.Create(page.m_nTemplateId, view)) {
            rows = GridTexts(&(page.*grid));
            page.DestroyWindow();
        }
        page.SetMeasureProtocol(nullptr);
        return rows;
    }
};

TEST_F(AdslOlderPages, SlotQueriesAskForTheirOwnTypes) {
    OlderProtocol none({OldBlock(25, 198)});
    OlderProtocol all({ConfigBlock(75, 245, 14, "x"), OldBlock(55, 74), OldBlock(60, 116), OldBlock(50, 42)});
    CAdslConfig config(nullptr);
    CAdslDynConf assigned(nullptr);
    CAtmBert bert(nullptr);
    CAtmPing ping(nullptr);
    for (CMDlgView* page : std::initializer_list<CMDlgView*>{&config, &assigned, &bert, &ping}) {
        EXPECT_FALSE(page->HasData(&none.protocol));
        EXPECT_FALSE(page->HasData(nullptr));
        EXPECT_TRUE(page->HasData(&all.protocol));
    }
}

TEST_F(AdslOlderPages, ConfigShowsTheFirstBlockInTypeOrder) {
    ASSERT_NE(OpenProtocol(5, {viewerhost::Rec(5, 272, Bytes(52, 0))}), nullptr);
    OlderProtocol both({ConfigBlock(75, 245, 25, "Later"), ConfigBlock(53, 131, 14, "Earlier")});
    const Rows rows = Shown<CAdslConfig>(both.protocol, &CAdslConfig::m_grid);
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[1], (Row{u"Mode:", u"ADSL"}));
    EXPECT_EQ(rows[3], (Row{u"Profil name:", u"Earlier"}));
    OlderProtocol later({ConfigBlock(75, 245, 25, "Later")});
    const Rows alone = Shown<CAdslConfig>(later.protocol, &CAdslConfig::m_grid);
    ASSERT_GE(alone.size(), 4u);
    EXPECT_EQ(alone[1], (Row{u"Mode:", u"Router"}));
    EXPECT_EQ(alone[3], (Row{u"Profil name:", u"Later"}));
    EXPECT_EQ(alone.back(), (Row{u"Router:", u"NAT on"}));
}

TEST_F(AdslOlderPages, AtmPagesReadTheirBlocks) {
    ASSERT_NE(OpenProtocol(5, {viewerhost::Rec(5, 272, Bytes(52, 0))}), nullptr);
    // Block bytes from body byte 1 on.
    Bytes bert(115, 0);
    bert[15] = 8; // rate 0x00080000 bit/s: 512 kbit/s
    bert[17] = 0; // failed, error 254
    bert[18] = 254;
    Bytes ping(41, 0);
    ping[0] = 100; // answer timeout 100 ms
    ping[11] = 0;  // failed with error 2
    ping[12] = 2;
    OlderProtocol old({OldBlock(60, 116, bert), OldBlock(50, 42, ping)});
    const Rows bertRows = Shown<CAtmBert>(old.protocol, &CAtmBert::m_gridResult);
    EXPECT_EQ(bertRows, (Rows{{u"Result:", u"FAILED"}, {u"Error:", u"PPC polling error [No. 254]"}}));
    const Rows parameters = Shown<CAtmBert>(old.protocol, &CAtmBert::m_gridParameters);
    ASSERT_FALSE(parameters.empty());
    EXPECT_NE(std::find(parameters.begin(), parameters.end(), Row{u"Rate:", u"512 kbit/s"}),
              parameters.end());
    const Rows pingRows = Shown<CAtmPing>(old.protocol, &CAtmPing::m_gridParameters);
    ASSERT_GE(pingRows.size(), 2u);
    EXPECT_EQ(pingRows[1], (Row{u"Answer timeout:", u"100 ms"}));
    const Rows pingResult = Shown<CAtmPing>(old.protocol, &CAtmPing::m_gridResult);
    ASSERT_EQ(pingResult.size(), 2u);
    EXPECT_EQ(pingResult[1][0], u"Error:");
}

} // namespace
} // namespace olderpages_test

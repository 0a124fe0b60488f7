// Listing, naming and configuration of the card's devices through the
// exports of QXCardWDM, on the simulated driver.
#include "cardlink_fixture.h"

#include "gdi/gdi_api.h"
#include "win/module_exports.h"

using namespace cardtest;
using qx::card::AddCard;
using CardSetup = qx::card::Setup;

namespace {

// A set-up with card services answering for one socket that holds the
// card at io.
CardSetup WithSocket(uint32_t keyA, uint32_t keyB, uint32_t irq, uint32_t io, uint32_t length) {
    CardSetup s;
    qx::card::Socket socket;
    socket.keyA = keyA;
    socket.keyB = keyB;
    socket.irq = irq;
    socket.window1Base = io;
    socket.window1Length = length;
    s.sockets.push_back(socket);
    return s;
}

} // namespace

TEST_F(CardLinkTest, WithoutCardNoDeviceIsOffered) {
    const DWORD info[2] = {0, 1};
    EXPECT_FALSE(QxDllInit(info, sizeof(info)));
    EXPECT_EQ(Version(), 0x3002Cu);
    DEVICE_ENTRY list[16];
    EXPECT_EQ(GetDevices(list, 16), 0u);
    WCHAR name[16] = {u'x'};
    EXPECT_FALSE(GetDevName(Id(0x11, 0, 0, 1), name, 16));
    EXPECT_EQ(name[0], 0);
    Recorder r;
    EXPECT_EQ(CreateDevice(Id(0x11, 0, 0, 1), r.ctx(), Recorder::OnTrace, Recorder::OnMeasProt), 0);
    EXPECT_FALSE(CloseDevice(0xFFFFFFFFu));
    WCHAR cls[32];
    EXPECT_FALSE(GetNameOfClass(cls, sizeof(cls)));
}

TEST_F(CardLinkTest, InitChecksItsArgumentsAndRunsOnce) {
    CardSetup s;
    AddCard(s, 20, 1, 5, 0x7, 3, 0x300);
    qx::card::Install(s);
    const DWORD info[3] = {0, 1, 0};
    EXPECT_FALSE(QxDllInit(nullptr, 8));
    EXPECT_FALSE(QxDllInit(info, 12));
    EXPECT_TRUE(QxDllInit(info, 8));
    EXPECT_FALSE(QxDllInit(info, 8)) << "a second init while the link is up";
    EXPECT_TRUE(qx::card::IsRegistered());
    EXPECT_TRUE(CloseDevice(0xFFFFFFFFu));
    EXPECT_FALSE(qx::card::IsRegistered());
    EXPECT_TRUE(QxDllInit(info, 8)) << "init again after closing all";
}

TEST_F(CardLinkTest, InitWithoutEventsOpensTheDriverButOffersNoDevice) {
    CardSetup s;
    AddCard(s, 20, 1, 5, 0x7, 3, 0x300);
    qx::card::Install(s);
    const DWORD info[2] = {0, 0};
    EXPECT_TRUE(QxDllInit(info, sizeof(info)));
    EXPECT_FALSE(qx::card::IsRegistered());
    EXPECT_TRUE(ListIds().empty());
    Recorder r;
    EXPECT_EQ(CreateDevice(Id(0x11, 0, 0, 1), r.ctx(), Recorder::OnTrace, Recorder::OnMeasProt), 0);
}

TEST_F(CardLinkTest, OneBoard) {
    CardSetup s;
    AddCard(s, 20, 1, 5, 0x7, 3, 0x300);
    Start(s);

    DEVICE_ENTRY list[16];
    memset(list, 0xAB, sizeof(list));
    EXPECT_EQ(GetDevices(list, 7), 0u) << "fewer than eight entries of room";
    ASSERT_EQ(GetDevices(list, 16), 1u);
    EXPECT_EQ(list[0].dwDevId, Id(0x11, 0, 0, 1));
    EXPECT_EQ(list[0].dwParam1, 0xABABABABu) << "the other 8 bytes stay as passed";

    EXPECT_EQ(Name(Id(0x11, 0, 0, 1)), u"[7] CardTrace ");
    EXPECT_EQ(Name(Id(0x00, 0, 0x55, 1)), u"[7] CardTrace ") << "found by bytes 1 and 3 only";
    EXPECT_EQ(Name(Id(0x11, 0, 0, 2)), u"<none>");
    WCHAR cut[6];
    ASSERT_TRUE(GetDevName(Id(0x11, 0, 0, 1), cut, 6));
    EXPECT_EQ(std::u16string(cut), u"[7] C");

    WCHAR cls[16];
    EXPECT_FALSE(GetNameOfClass(cls, 24));
    ASSERT_TRUE(GetNameOfClass(cls, 25));
    EXPECT_EQ(std::u16string(cls), u"WDM Driver");

    // The line's configuration: the resource as the driver reports it.
    BYTE cfg[56];
    EXPECT_FALSE(GetDevCfgInfo(Id(0, 0, 0, 1), cfg, 30));
    EXPECT_FALSE(GetDevCfgInfo(Id(0, 0, 0, 1), cfg, 0));
    EXPECT_FALSE(GetDevCfgInfo(Id(0, 0, 0, 1), nullptr, 28));
    EXPECT_FALSE(GetDevCfgInfo(Id(0, 1, 0, 1), cfg, 28));
    memset(cfg, 0xEE, sizeof(cfg));
    ASSERT_TRUE(GetDevCfgInfo(Id(0, 0, 0, 1), cfg, 56));
    const uint32_t expected[7] = {5, 7, 20, 3, 0x300, 0, 0};
    EXPECT_EQ(memcmp(cfg, expected, 28), 0);
    for (int i = 28; i < 56; ++i)
        ASSERT_EQ(cfg[i], 0) << "the rest of the buffer is cleared";

    // Nothing is sent to the card.
    EXPECT_EQ(ProcessDevData(), 0u);
    STRACE rec{};
    EXPECT_FALSE(SndSignal(&rec));
}

TEST_F(CardLinkTest, TwoBoardsOfDifferentLineCounts) {
    // A type-24 card with six resources (a board of two lines and a board of
    // one) and a type-20 card with one.
    CardSetup s;
    AddCard(s, 24, 6, 10, 0x0102, 5, 0x200);
    AddCard(s, 20, 1, 20, 0x9, 7, 0x340);
    Start(s);

    // Board 0: lines {0x200, 0x210} and {0x220, 0x228}; board 1: {0x208, 0x218};
    // board 2: the type-20 card. Lines are numbered by their tag + 1, a
    // repeated number moving on to the next free one.
    std::vector<DWORD> ids = ListIds();
    ASSERT_EQ(ids, (std::vector<DWORD>{Id(0x22, 0, 0, 1), Id(0x22, 0, 0, 2), Id(0x11, 1, 0, 2),
                                       Id(0x11, 2, 0, 1)}));
    EXPECT_EQ(CfgIoBases(Id(0, 0, 0, 1)), (std::vector<DWORD>{0x200, 0x210}));
    EXPECT_EQ(CfgIoBases(Id(0, 0, 0, 2)), (std::vector<DWORD>{0x220, 0x228}));
    EXPECT_EQ(CfgIoBases(Id(0, 1, 0, 2)), (std::vector<DWORD>{0x208, 0x218}));
    EXPECT_EQ(CfgIoBases(Id(0, 2, 0, 1)), (std::vector<DWORD>{0x340}));
    EXPECT_EQ(Name(Id(0, 0, 0, 2)), u"[201] CardTrace 2' ") << "key bytes of a type-24 card swapped";
    EXPECT_EQ(Name(Id(0, 2, 0, 1)), u"[9] CardTrace ");

    // Open devices are not listed; the class byte counts the listed lines.
    Recorder r;
    EXPECT_EQ(CreateDevice(Id(3, 0, 0, 2), r.ctx(), Recorder::OnTrace, Recorder::OnMeasProt), 1);
    EXPECT_EQ(CreateDevice(Id(3, 2, 0, 1), r.ctx(), Recorder::OnTrace, Recorder::OnMeasProt), 3);
    EXPECT_EQ(CreateDevice(Id(3, 2, 0, 1), r.ctx(), Recorder::OnTrace, Recorder::OnMeasProt), 0)
        << "already open";
    EXPECT_EQ(CreateDevice(Id(3, 2, 0, 3), r.ctx(), Recorder::OnTrace, Recorder::OnMeasProt), 0)
        << "no such line";
    EXPECT_EQ(ListIds(), (std::vector<DWORD>{Id(0x21, 0, 0, 1), Id(0x11, 1, 0, 2)}));

    EXPECT_TRUE(CloseDevice(Id(3, 0, 0, 2)));
    EXPECT_EQ(ListIds().size(), 3u);
}

// The card model from the driver's resources, card type by card type.
struct ModelCase {
    const char* what;
    CardSetup setup;
    std::vector<DWORD> ids;                // as GetDevices lists them
    std::vector<std::vector<DWORD>> bases; // I/O bases per device, as GetDevCfgInfo gives them
    std::vector<std::u16string> names;
};

std::vector<ModelCase> ModelCases() {
    std::vector<ModelCase> cases;
    auto add = [&](const char* what, CardSetup s, std::vector<DWORD> ids,
                   std::vector<std::vector<DWORD>> bases, std::vector<std::u16string> names) {
        cases.push_back({what, std::move(s), std::move(ids), std::move(bases), std::move(names)});
    };
    {
        // Two type-22 resources, the one at 0x300 first; pairing bit clear.
        CardSetup s;
        s.resources[0] = {1, 0x4, 22, 9, 0x300, 0, 0};
        s.resources[1] = {2, 0x4, 22, 9, 0x200, 0, 0};
        add("type 22, unpaired", s, {Id(0x11, 0, 0, 2), Id(0x11, 1, 0, 1)}, {{0x300}, {0x200}},
            {u"[4] CardTrace 2 ", u"[4] CardTrace 2 "});
    }
    {
        CardSetup s;
        s.resources[0] = {1, 0x4, 22, 9, 0x300, 1, 0};
        s.resources[1] = {2, 0x4, 22, 9, 0x200, 1, 0};
        // One line of both; its resources in the order of their indexes.
        add("type 22, paired", s, {Id(0x11, 0, 0, 1)}, {{0x300, 0x200}}, {u"[4] CardTrace 2 "});
    }
    {
        CardSetup s;
        AddCard(s, 24, 4, 1, 0x5, 9, 0x100);
        add("type 24, four resources", s, {Id(0x11, 0, 0, 1), Id(0x11, 1, 0, 2)},
            {{0x100, 0x110}, {0x108, 0x118}}, {u"[5] CardTrace 2' ", u"[5] CardTrace 2' "});
    }
    {
        CardSetup s;
        AddCard(s, 24, 2, 1, 0x5, 9, 0x100);
        add("type 24, two resources", s, {Id(0x11, 0, 0, 1)}, {{0x100, 0x108}}, {u"[5] CardTrace 2' "});
    }
    {
        // Two type-20 cards: one device per resource, each a board.
        CardSetup s;
        AddCard(s, 20, 2, 1, 0x3, 9, 0x100, 0, 1);
        AddCard(s, 20, 1, 7, 0x4, 10, 0x100, 0, 4);
        add("type 20, editions", s, {Id(0x11, 0, 0, 1), Id(0x11, 1, 0, 2), Id(0x11, 2, 0, 1)},
            {{0x100}, {0x108}, {0x100}},
            {u"[3] CardTrace-Probalo ", u"[3] CardTrace-Probalo ", u"[4] CardTrace-basic "});
    }
    {
        // Card services give the socket key: A x 256 + B, then the swap of a
        // type-22 card's key bytes.
        CardSetup s = WithSocket(1, 2, 9, 0x200, 0x10);
        AddCard(s, 22, 1, 1, 0x77, 9, 0x208);
        add("type 22, key from card services", s, {Id(0x11, 0, 0, 1)}, {{0x208}}, {u"[201] CardTrace 2 "});
    }
    {
        // A resource at the end of the socket's window is outside it.
        CardSetup s = WithSocket(1, 2, 9, 0x200, 0x8);
        AddCard(s, 20, 1, 1, 0x77, 9, 0x208);
        add("outside the socket window", s, {Id(0x11, 0, 0, 1)}, {{0x208}}, {u"[77] CardTrace "});
    }
    {
        CardSetup s;
        AddCard(s, 30, 1, 1, 0x77, 9, 0x208);
        add("type outside the table", s, {Id(0x11, 0, 0, 1)}, {{0x208}}, {u"???"});
    }
    return cases;
}

TEST_F(CardLinkTest, CardModelByType) {
    for (const ModelCase& c : ModelCases()) {
        SCOPED_TRACE(c.what);
        Start(c.setup);
        ASSERT_EQ(ListIds(), c.ids);
        for (size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(CfgIoBases(c.ids[i]), c.bases[i]);
            EXPECT_EQ(Name(c.ids[i]), c.names[i]);
        }
        EXPECT_TRUE(CloseDevice(0xFFFFFFFFu));
    }
}

TEST_F(CardLinkTest, ConfigurationNeedsRoomForEveryResource) {
    CardSetup s;
    AddCard(s, 24, 2, 1, 0x5, 9, 0x100);
    Start(s);
    BYTE cfg[56];
    EXPECT_FALSE(GetDevCfgInfo(Id(0, 0, 0, 1), cfg, 28));
    EXPECT_TRUE(GetDevCfgInfo(Id(0, 0, 0, 1), cfg, 56));
}

TEST_F(CardLinkTest, SetDevPropertyRenumbersLines) {
    // Two type-20 cards of one resource each: boards 0 and 1, both line 1.
    CardSetup s;
    AddCard(s, 20, 1, 1, 0x3, 9, 0x100);
    AddCard(s, 20, 1, 2, 0x4, 10, 0x100);
    Start(s);
    ASSERT_EQ(ListIds(), (std::vector<DWORD>{Id(0x11, 0, 0, 1), Id(0x11, 1, 0, 1)}));

    auto block = [](DWORD length, DWORD count, DWORD version, DWORD mode) {
        std::vector<BYTE> b(1012, 0);
        memcpy(&b[540], &length, 4);
        memcpy(&b[544], &count, 4);
        memcpy(&b[548], &version, 4);
        memcpy(&b[552], &mode, 4);
        return b;
    };
    struct Refused {
        const char* what;
        std::vector<BYTE> block;
        DWORD property;
    } refused[] = {
        {"short value", block(11, 7, 0x3002C, 2), 1012},
        {"count not length - 4", block(12, 9, 0x3002C, 2), 1012},
        {"foreign version", block(12, 8, 0x3002B, 2), 1012},
        {"other property", block(12, 8, 0x3002C, 2), 1011},
    };
    for (const Refused& r : refused) {
        EXPECT_FALSE(SetDevProperty(r.block.data(), r.property)) << r.what;
        EXPECT_EQ(ListIds(), (std::vector<DWORD>{Id(0x11, 0, 0, 1), Id(0x11, 1, 0, 1)})) << r.what;
    }
    EXPECT_FALSE(SetDevProperty(nullptr, 1012));

    // Mode 2: numbered across the boards; a longer value is accepted too.
    EXPECT_TRUE(SetDevProperty(block(16, 12, 0x3002C, 2).data(), 1012));
    EXPECT_EQ(ListIds(), (std::vector<DWORD>{Id(0x11, 0, 0, 1), Id(0x11, 1, 0, 2)}));
    // Mode 0: per board.
    EXPECT_TRUE(SetDevProperty(block(12, 8, 0x3002C, 0).data(), 1012));
    EXPECT_EQ(ListIds(), (std::vector<DWORD>{Id(0x11, 0, 0, 1), Id(0x11, 1, 0, 1)}));

    // While a device is open the property is taken but the numbering stays.
    Recorder r;
    ASSERT_EQ(CreateDevice(Id(0, 1, 0, 1), r.ctx(), Recorder::OnTrace, Recorder::OnMeasProt), 2);
    EXPECT_TRUE(SetDevProperty(block(12, 8, 0x3002C, 2).data(), 1012));
    EXPECT_EQ(ListIds(), (std::vector<DWORD>{Id(0x11, 0, 0, 1)}));
    EXPECT_TRUE(CloseDevice(Id(0, 1, 0, 1)));
    EXPECT_EQ(ListIds(), (std::vector<DWORD>{Id(0x11, 0, 0, 1), Id(0x11, 1, 0, 1)}));
}

TEST_F(CardLinkTest, BitmapAndOrdinals) {
    CardSetup s;
    AddCard(s, 20, 1, 1, 0x3, 9, 0x100);
    Start(s);
    HBITMAP bmp = GetBitmap();
    ASSERT_NE(bmp, nullptr);
    BITMAP bm{};
    ASSERT_NE(GetObjectW(bmp, sizeof(bm), &bm), 0);
    EXPECT_EQ(bm.bmWidth, 30);
    EXPECT_EQ(bm.bmHeight, 15);
    DeleteObject(bmp);

    // Modules of the suite bind some exports by ordinal.
    const std::pair<int, const char*> ordinals[] = {
        {1, "Version"},        {2, "GetDevices"},   {3, "GetDevName"},      {4, "GetNameOfClass"},
        {5, "GetBitmap"},      {6, "CreateDevice"}, {7, "CloseDevice"},     {8, "EnableTracing"},
        {9, "ProcessDevData"}, {10, "QxDllInit"},   {11, "SetDevProperty"}, {12, "GetSavedSignal"},
        {13, "GetDevCfgInfo"}, {14, "SndSignal"},
    };
    for (const auto& [ordinal, name] : ordinals)
        EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCEA(ordinal)), GetProcAddress(module_, name)) << name;
}

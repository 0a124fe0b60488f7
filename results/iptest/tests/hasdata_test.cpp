// The view's older-protocol page list asks each page, made by its class's
// creator without a parent, whether the protocol holds its block.
#include "iptest_host.h"

#include "measprot.h"

#include <memory>

namespace iptest::hasdata_test {

// Six single-block files meet six pages, so 36 pairs are asked and exactly six of them must answer
// true.
TEST(IpTestOlderPages, EachPageHasDataOnlyWithItsOwnBlock) {
    const std::pair<const char*, BYTE> pages[] = {{"CDownload", 46},   {"CUpload", 59},
                                                  {"CPing", 38},       {"CPing02", 43},
                                                  {"CTraceRoute", 44}, {"CVpiVciScan", 49}};
    const std::pair<BYTE, size_t> sizes[] = {{46, 188}, {59, 261}, {38, 199}, {43, 94}, {44, 68}, {49, 1518}};
    for (const auto& [block, size] : sizes) {
        const Bytes file = OldBlockProtocolFile({OldBlock(block, size)});
        CMeasureProtocol protocol;
        protocol.ParseFile(file.data(), int(file.size()));
        // Completion is asserted first, because the 30 pairs expected to answer false would prove
        // nothing after a failed parse.
        ASSERT_EQ(protocol.GetState(), CMeasureProtocol::STATE_COMPLETE) << int(block);
        for (const auto& [cls, own] : pages) {
            const MpCreatePageFn create = MpFindClassCreator(cls);
            ASSERT_NE(create, nullptr) << cls;
            // The creator returns a raw pointer, so unique_ptr takes the page over and deletes it
            // at the end of each turn.
            std::unique_ptr<CMDlgView> page(create(nullptr, nullptr, nullptr, nullptr));
            ASSERT_NE(page, nullptr) << cls;
            // The comparison works both ways: true is required for the page's own block and false
            // for the other five.
            EXPECT_EQ(page->HasData(&protocol), own == block) << cls << " with block " << int(block);
            EXPECT_FALSE(page->HasData(nullptr)) << cls;
        }
    }
}

} // namespace iptest::hasdata_test

// The virtual-line pages in the editor's tree on files on disk: every
// block opens its page with its rows, edits typed or chosen in the grid
// reach the file byte for byte, and a page that looks up other blocks
// outlives the body it looked in.
#include "hcfg_page_fixture.h"
#include "profilenames.h"
#include "vlbgp01.h"
#include "vlpages.h"

#include <cxxabi.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vlpages_test {

namespace tk = qx::testkit;
namespace {

using Bytes = std::vector<BYTE>;
using Lines = std::vector<std::pair<std::u16string, std::u16string>>;
constexpr WORD kVirtualLine = 0xF9;

std::string Demangled(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 ? name.get() : type.name();
}

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
Bytes Zeros(size_t n) {
    return Bytes(n, 0);
}

struct VlPages : HcfgPageFixture {
    // One file holding the sub-block (profile 0) and any other blocks; the
    // tree built anew; the sub-block's page shown.
    void Show(WORD subId, const Bytes& payload, const std::function<void(HcfgConfigBuilder&)>& more = {}) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        HcfgConfigBuilder b;
        b.SubBlock(kVirtualLine, 0, subId, payload);
        if (more) more(b);
        WriteFile(b);
        tree.Rescan();
        ASSERT_NE(OpenPage(kVirtualLine, subId), nullptr);
    }
    Bytes Saved(WORD subId) { return SavedBlock(kVirtualLine, subId); }
    // The block as written: head (length, container, profile, sub id) and payload.
    static Bytes Block(WORD subId, const Bytes& payload) {
        const size_t n = payload.size() + 7;
        return Join({{BYTE(n), BYTE(n >> 8), 0xF9, 0, 0, BYTE(subId), BYTE(subId >> 8)}, payload});
    }
};

} // namespace

TEST_F(VlPages, FixtureTypesChoosesAndSaves) {
    Show(0x01, {1});
    EXPECT_EQ(Shown(), (Lines{{u"Protocol:", u"PPP"}}));
    EXPECT_EQ(Entries(1), (std::vector<std::u16string>{u"IP", u"PPP", u"PPTP"}));
    ASSERT_TRUE(Choose(1, u"PPTP"));
    EXPECT_EQ(Value(1), u"PPTP");
    Save();
    EXPECT_EQ(Saved(0x01), Block(0x01, {2}));

    Show(0x05, {1, 2, 3, 4});
    EXPECT_EQ(Shown(), (Lines{{u"Server IP address:", u"4.3.2.1"}}));
    Type(1, u"192.168.1.10");
    Save();
    EXPECT_EQ(Saved(0x05), Block(0x05, {10, 1, 168, 192}));
}

} // namespace vlpages_test

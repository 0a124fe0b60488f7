// What other modules take from the loaded decoder: its string table by
// module handle (the filter editor's names) and the source-name query of a
// table row sent to the owner window.
#include "decoder_harness.h"

#include "win/resources.h"
#include "ui/messages.h"
#include "ui/window.h"

#include <cstring>

using namespace dectest;

namespace {

// LoadStringA returns the number of characters copied, or 0 when the module has no string with
// this id, so a missing string comes back as an empty name and fails the comparison instead of
// reading an unset buffer.
std::string LoadName(UINT id) {
    char buffer[256];
    const int n = LoadStringA(Lib().handle, id, buffer, sizeof(buffer));
    return std::string(buffer, n > 0 ? n : 0);
}

// The loop moves the parameter itself, so after a miss `list` stands on the 0xFFFF end marker and
// list[1] is the entry behind it, whose id serves for codes the table does not hold. A table
// passed here needs that extra entry.
WORD IdOf(const tCodeText* list, WORD code) {
    for (; list->id != 0xFFFF; ++list)
        if (list->code == code) return list->id;
    return list[1].id;
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_QX_GET_SOURCE_NAME) {
        char* buffer = reinterpret_cast<char*>(lParam);
        // With 0x01000701 in wParam the shift gives 0x010007 and the mask leaves 7, so the name is
        // "Tester 7". lParam is taken as a buffer of at least 1024 characters.
        std::snprintf(buffer, 1024, "Tester %u", static_cast<unsigned>((wParam >> 8) & 0xFF));
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace

TEST(Module, FilterEditorNamesLoadByModuleHandle) {
    const void* const* info = Lib().tFilterInfo;
    const auto* sapi = static_cast<const tCodeText*>(info[FINFO_SAPI]);
    EXPECT_EQ(LoadName(IdOf(sapi, 0)), "Call control procedures");
    EXPECT_EQ(LoadName(IdOf(sapi, 5)), "Reserved");
    const auto* u = static_cast<const tCodeText*>(info[FINFO_U_FORMATS]);
    EXPECT_EQ(LoadName(IdOf(u, 0x2B)), "XID");
    EXPECT_EQ(LoadName(IdOf(u, 0x07)), "coding unknown");
    const auto* pd = static_cast<const tCodeText*>(info[FINFO_DISCRIMINATORS]);
    EXPECT_EQ(LoadName(IdOf(pd, 0x41)), "National 1TR6 N1 messages");
    const auto* q931 = static_cast<const tProtTables*>(info[FINFO_Q931]);
    EXPECT_EQ(LoadName(IdOf(q931->messageTypes, 0x05)), "SETUP");
    EXPECT_EQ(LoadName(IdOf(q931->singleOctetNames[0], 0x21)), "Sending complete");
    // The walk ends at a null decoder as well as at key 0x65, so a missing key leaves cs7 on the
    // end entry and shows up as a wrong name below.
    const tIeEntry* cs7 = q931->variableLength[7];
    while (cs7->decoder && cs7->key != 0x65)
        ++cs7;
    EXPECT_EQ(LoadName(cs7->name), "Account code/Project number");
    const auto* n1 = static_cast<const tProtTables*>(info[FINFO_1TR6_N1]);
    EXPECT_EQ(LoadName(IdOf(n1->messageTypes, 0x02)), "CALL SENT");
    const auto* v5 = static_cast<const tCodeText*>(info[FINFO_V5_PROTOCOLS]);
    EXPECT_EQ(LoadName(IdOf(v5, 0x1FF2)), "BCC protocol");
    EXPECT_EQ(LoadName(IdOf(v5, 0x1FF9)), "Reserved  ");
    EXPECT_EQ(LoadName(IdOf(v5, 0x0123)), "ISDN user port");
    // The id of the empty text names no string.
    char buffer[8];
    EXPECT_EQ(LoadStringA(Lib().handle, 1111, buffer, sizeof(buffer)), 0);
}

TEST(Module, RowAsksTheOwnerWindowForTheSourceName) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = u"DecoderRowOwner";
    RegisterClassW(&wc);
    HWND owner = CreateWindowExW(0, u"DecoderRowOwner", u"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    Record rec = Frame({0x00, 0x81, 0x7F});
    rec.devId = 0x01000701; // instance 7
    const std::vector<BYTE> bytes = rec.Build();
    tDecodeSettings settings = {0, 0, nullptr};
    Row row;
    EXPECT_EQ(Lib().FillTraceTable(&row, reinterpret_cast<const _STRACE*>(bytes.data()), owner, CollectCell,
                                   &settings),
              0u);
    EXPECT_EQ(row.Text(kColSource), "Tester 7");
    DestroyWindow(owner);
    // A window that is gone gives an empty name.
    Row gone;
    // `owner` still holds the old handle value, so this call addresses a destroyed window. Record
    // and settings are the same as above, which leaves the window as the cause of the different
    // name.
    Lib().FillTraceTable(&gone, reinterpret_cast<const _STRACE*>(bytes.data()), owner, CollectCell,
                         &settings);
    EXPECT_EQ(gone.Text(kColSource), "");
}

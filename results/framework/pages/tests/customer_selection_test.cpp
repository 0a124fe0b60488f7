// The customer selection over the view's address book: browsing, editing,
// Cancel, Save and Assume, and the view's header after an assumed address.
#include "pages_host.h"
#include "testkit/modal_audit.h"

#include "mpresource.h"
#include "pages/customerselection.h"
#include "pages/mppageresource.h"
#include "regstorage.h"

#include <functional>

namespace pagestest {
namespace {

using viewerhost::RecV6;
// The book is one flat array, ordered by line and then by address: with 15 addresses and 4 lines,
// line l of address a is at l * 15 + a, both counted from 0.
constexpr int kBook = CCustomerSelection::kAddresses * CCustomerSelection::kLines;

std::u16string Item(HWND modal, int id) {
    return qx::testkit::Text(::GetDlgItem(modal, id));
}
// Sent, not posted: the dialog has handled the click when this returns, so the next step can read
// the result.
void Press(HWND modal, int id) {
    ::SendMessageW(modal, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(modal, id)));
}
// The dialog's last button is posted: the modal loop ends after the answer.
void PressLast(HWND modal, int id) {
    ::PostMessageW(modal, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(modal, id)));
}
// Changes only the control's text; the dialog picks it up at the next button. The line controls
// must have consecutive ids.
void SetLine(HWND modal, int line, const char16_t* text) {
    ::SetWindowTextW(::GetDlgItem(modal, IDC_MP_CUST_LINE1 + line), text);
}
std::vector<std::u16string> Fields(HWND modal) {
    std::vector<std::u16string> lines;
    for (int line = 0; line < CCustomerSelection::kLines; ++line)
        lines.push_back(Item(modal, IDC_MP_CUST_LINE1 + line));
    return lines;
}

class CustomerSelection : public PagesHost {
protected:
    void SetUp() override {
        PagesHost::SetUp();
        for (int i = 0; i < kBook; ++i) {
            const int address = i % CCustomerSelection::kAddresses, line = i / CCustomerSelection::kAddresses;
            book[i].Format(u"A%d L%d", address + 1, line + 1);
        }
        StartHost();
    }
    // Runs the dialog over the book with the steps in answer.
    int Run(const std::function<void(HWND)>& answer, int* index) {
        EXPECT_NE(Open(6, {RecV6(9999, 0, {1})}), nullptr);
        CCustomerSelection dialog(view);
        // The steps must be queued before DoSelect, which does not return until the dialog has
        // closed.
        qx::testkit::OnNextModal(answer);
        const CString protocol[4] = {u"P1", u"P2", u"", u"P4"};
        const int result = dialog.DoSelect(book, index, protocol);
        // Nothing pending means that the dialog really came up and ran the steps.
        EXPECT_EQ(qx::testkit::PendingAnswers(), 0u);
        return result;
    }
    CString book[kBook];
};

TEST_F(CustomerSelection, CancelAfterBrowsingAndEditingKeepsTheBookAndTellsTheIndex) {
    CString before[kBook];
    std::copy(std::begin(book), std::end(book), before);
    int index = -1;
    std::vector<std::u16string> seen;
    std::u16string heading;
    const int result = Run(
        [&](HWND modal) {
            seen = Fields(modal);
            SetLine(modal, 0, u"changed");
            // Moving on from address 1 takes its edited line along, so Cancel has a change to
            // drop. The second press reaches address 3.
            Press(modal, IDC_MP_CUST_NEXT);
            Press(modal, IDC_MP_CUST_NEXT);
            heading = Item(modal, IDC_MP_CUST_HEADING);
            SetLine(modal, 1, u"changed too");
            PressLast(modal, IDCANCEL);
        },
        &index);
    EXPECT_EQ(result, CCustomerSelection::kCancelled);
    // The index counts from 0 and the heading from 1, so both name the third address; the index is
    // told even on Cancel.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"A1 L1", u"A1 L2", u"A1 L3", u"A1 L4"}));
    EXPECT_EQ(heading, u"Customer address 3:");
    for (int i = 0; i < kBook; ++i)
        EXPECT_EQ(book[i], before[i]) << i;
}

TEST_F(CustomerSelection, SaveKeepsEditsBrowsingStopsAtBothEndsAndBlankLinesBecomeLineFeeds) {
    int index = -1;
    std::vector<std::u16string> headings, fromProtocol;
    const int result = Run(
        [&](HWND modal) {
            Press(modal, IDC_MP_CUST_PREV); // on address 1: stays
            headings.push_back(Item(modal, IDC_MP_CUST_HEADING));
            // The blank line of address 1 is taken over when the next button leaves the address,
            // and is expected below as a line feed.
            SetLine(modal, 2, u"");
            Press(modal, IDC_MP_CUST_LAST);
            headings.push_back(Item(modal, IDC_MP_CUST_HEADING));
            SetLine(modal, 0, u"Last one");
            Press(modal, IDC_MP_CUST_NEXT); // on address 15: stores, stays
            headings.push_back(Item(modal, IDC_MP_CUST_HEADING));
            Press(modal, IDC_MP_CUST_FROM_MP);
            fromProtocol = Fields(modal);
            Press(modal, IDC_MP_CUST_FIRST);
            headings.push_back(Item(modal, IDC_MP_CUST_HEADING));
            // Back to address 15, so that Save ends there and reports index 14.
            Press(modal, IDC_MP_CUST_LAST);
            PressLast(modal, IDC_MP_CUST_SAVE);
        },
        &index);
    EXPECT_EQ(result, CCustomerSelection::kSaved);
    EXPECT_EQ(index, 14);
    EXPECT_EQ(headings, (std::vector<std::u16string>{u"Customer address 1:", u"Customer address 15:",
                                                     u"Customer address 15:", u"Customer address 1:"}));
    // "from MP" filled the fields of address 15 without storing them; the
    // "|<<" that followed stored them.
    EXPECT_EQ(fromProtocol, (std::vector<std::u16string>{u"P1", u"P2", u"", u"P4"}));
    // "Last one" was stored here first and then replaced by the protocol's first line.
    EXPECT_EQ(book[0 * 15 + 14], u"P1");
    // The protocol's empty third line is stored as a line feed, just like the line blanked by hand
    // on address 1.
    EXPECT_EQ(book[2 * 15 + 14], u"\n");
    EXPECT_EQ(book[2 * 15 + 0], u"\n");
    // An unedited line of address 1 and a line of address 2, which was never shown, keep their
    // text.
    EXPECT_EQ(book[0 * 15 + 0], u"A1 L1");
    EXPECT_EQ(book[1 * 15 + 1], u"A2 L2");
}

TEST_F(CustomerSelection, AssumedAddressFillsTheHeaderAndMarksTheDocument) {
    {
        // The block closes the registry storage before the view and the dialog are opened.
        CRegStorage reg;
        ASSERT_TRUE(reg.Open(FALSE) && reg.OpenSubKey(u"MP_Customer"));
        for (int line = 0; line < 4; ++line) {
            CString name, value;
            // The address in the value name counts from 0, so 1 is the second address, the one
            // that a single Next reaches.
            name.Format(u"CustomerAddress_%d_%d", 1, line);
            value.Format(u"Stored %d", line + 1);
            reg.WriteString(name, value);
        }
    }
    ASSERT_NE(Open(6, {RecV6(265, 0, viewerhost::Bytes(256, 0)), RecV6(9999, 0, {1})}), nullptr);
    // Opening alone must not mark the document, or the check at the end would prove nothing.
    EXPECT_FALSE(doc->IsModified());
    qx::testkit::OnNextModal([](HWND modal) {
        Press(modal, IDC_MP_CUST_NEXT);
        SetLine(modal, 3, u"Edited");
        PressLast(modal, IDOK);
    });
    ASSERT_TRUE(qx::testkit::Click(view->GetDlgItem(IDC_MP_SELECT_CUSTOMER)->GetSafeHwnd()));
    qx::testkit::Pump();
    EXPECT_EQ(qx::testkit::PendingAnswers(), 0u);
    const std::vector<std::u16string> header = {
        qx::testkit::Text(view->GetDlgItem(IDC_MP_CUSTOMER1)->GetSafeHwnd()),
        qx::testkit::Text(view->GetDlgItem(IDC_MP_CUSTOMER2)->GetSafeHwnd()),
        qx::testkit::Text(view->GetDlgItem(IDC_MP_CUSTOMER3)->GetSafeHwnd()),
        qx::testkit::Text(view->GetDlgItem(IDC_MP_CUSTOMER4)->GetSafeHwnd()),
    };
    EXPECT_EQ(header, (std::vector<std::u16string>{u"Stored 1", u"Stored 2", u"Stored 3", u"Edited"}));
    EXPECT_TRUE(doc->IsModified());
    // Index 46 is the fourth line of the second address: the edit also reached the view's own
    // book.
    EXPECT_EQ(view->m_astrCustomers[3 * 15 + 1], u"Edited");
}

} // namespace
} // namespace pagestest

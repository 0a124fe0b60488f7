// The program's start in-process: the stored port, the port dialog against
// the ports QXSerial lists, the link opened on the chosen port.
#include "hxctrlapp.h"
#include "remote_fixture.h"
#include "resource.h"

#include "testkit/test_windows.h"
#include "win/comm_map.h"

#include <functional>
#include <optional>

namespace {

// The application with the main window replaced by the test's own step.
class TestApp : public CHxctrlApp {
public:
    std::function<void(CZodovComm&)> run;
    bool ran = false;

protected:
    void RunMainWindow(CZodovComm& link) override {
        ran = true;
        if (run) run(link);
    }
};

std::optional<DWORD> StoredPort() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ZODOV_REMOTE_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD value = 0, type = 0, size = sizeof value;
    LSTATUS r = RegQueryValueExW(key, u"ComPort", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
    return value;
}

void ForgetStoredPort() {
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, ZODOV_REMOTE_KEY);
}

struct PortBoxSeen {
    std::vector<std::u16string> items;
    std::u16string selected;
};

// Answers the port dialog: notes the box, selects the item that names the
// port (none: keeps the selection), presses the button.
void AnswerPortDialog(PortBoxSeen* seen, const char16_t* chooseText, int button) {
    // The answer runs later: it keeps its own copy of the text to choose.
    std::optional<std::u16string> choose;
    if (chooseText) choose = chooseText;
    qx::testkit::OnNextModal([seen, choose, button](HWND dlg) {
        HWND box = qx::testkit::FindControl(dlg, IDC_PORT_BOX);
        for (int i = 0, n = int(::SendMessageW(box, CB_GETCOUNT, 0, 0)); i < n; ++i) {
            WCHAR text[300] = {};
            ::SendMessageW(box, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
            seen->items.push_back(text);
            if (::SendMessageW(box, CB_GETCURSEL, 0, 0) == i) seen->selected = text;
            if (choose && std::u16string(text).find(*choose) != std::u16string::npos)
                ::SendMessageW(box, CB_SETCURSEL, WPARAM(i), 0);
        }
        qx::testkit::Click(::GetDlgItem(dlg, button));
    });
}

class AppStart : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetStoredPort();
        ASSERT_TRUE(first.OpenPty());
        ASSERT_TRUE(second.OpenPty());
        ASSERT_TRUE(qx::AddComPort(1, first.PortPath().c_str(), u"First Test Port"));
        otherCom = NextTestComPort();
        ASSERT_TRUE(qx::AddComPort(otherCom, second.PortPath().c_str(), u"Second Test Port"));
    }
    void TearDown() override {
        qx::RemoveComPort(1);
        qx::RemoveComPort(otherCom);
        first.Close();
        second.Close();
        ForgetStoredPort();
        for (auto& problem : qx::testkit::TakeProblems())
            ADD_FAILURE() << problem;
    }
    std::u16string OtherName() const { return u"COM" + qx::FromUtf8(std::to_string(otherCom)); }

    testersim::TesterSim first, second;
    DWORD otherCom = 0;
};

TEST_F(AppStart, WithoutAStoredPortCom1IsPreselectedAndCancelStoresNothing) {
    TestApp app;
    PortBoxSeen seen;
    AnswerPortDialog(&seen, nullptr, IDCANCEL);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.m_nComPort, 1);
    EXPECT_NE(seen.selected.find(u"COM1 "), std::u16string::npos) << qx::ToUtf8(seen.selected);
    EXPECT_GE(seen.items.size(), 2u);
    EXPECT_FALSE(app.ran);
    EXPECT_FALSE(StoredPort().has_value());
}

TEST_F(AppStart, ChosenPortOpensTheLinkTakesRemoteModeAndIsStored) {
    testersim::RemoteTester tester(second);
    tester.AnswerOnItsOwn(true);
    TestApp app;
    EventRecorder events;
    int linkPort = 0;
    BOOL remote = FALSE;
    app.run = [&](CZodovComm& link) {
        linkPort = link.GetPort();
        link.SetEventCallback(EventRecorder::OnEvent, events.User());
        ASSERT_TRUE(second.Connect());
        tester.SendIdentity();
        events.WaitEvent(LINK_EV_REMOTE);
        remote = link.IsRemoteOn();
    };
    PortBoxSeen seen;
    AnswerPortDialog(&seen, (OtherName() + u" ").c_str(), IDOK);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(app.ran);
    EXPECT_EQ(linkPort, int(otherCom));
    EXPECT_TRUE(remote);
    EXPECT_EQ(StoredPort(), std::optional<DWORD>(otherCom));

    // The next start preselects it; OK without a choice keeps it.
    TestApp again;
    PortBoxSeen seenAgain;
    AnswerPortDialog(&seenAgain, nullptr, IDOK);
    EXPECT_FALSE(again.InitInstance());
    EXPECT_NE(seenAgain.selected.find(OtherName() + u" "), std::u16string::npos);
    EXPECT_EQ(again.m_nComPort, int(otherCom));
    EXPECT_EQ(StoredPort(), std::optional<DWORD>(otherCom));
}

TEST_F(AppStart, AStoredValueOfAnotherTypeCountsAsCom1) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, ZODOV_REMOTE_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const WCHAR text[] = u"7";
    RegSetValueExW(key, u"ComPort", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
    RegCloseKey(key);
    TestApp app;
    EXPECT_TRUE(app.LoadSavePort(FALSE));
    EXPECT_EQ(app.m_nComPort, 1);
}

} // namespace

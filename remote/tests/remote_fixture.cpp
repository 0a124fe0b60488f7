/*
 * Puts a serial link and a simulated tester on the two ends of a pseudo-terminal and keeps what
 * the link reports. SetUp maps the terminal to a fresh COM number, opens the link on it and waits
 * until it is up. OnEvent then copies events into a list under a mutex, and the wait functions
 * read copies of that list. Settle sends a marked record down the same path, so its arrival shows
 * that earlier records were handled, and Reported leaves the marks out. TearDown destroys the link
 * before its port goes.
 */
#include "remote_fixture.h"

#include "qxserialimport.h"
#include "regstorage.h"

#include "testkit/test_environment.h"
#include "win/comm_map.h"
#include "win/paths.h"

#include <atomic>

namespace {

// Registered during static initialisation, before the tests run; Google Test owns the environment
// from then on and deletes it.
const ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(
    new qx::testkit::PrivateFoldersEnvironment("remote_test", QX_TEST_BIN_DIR));

std::atomic<DWORD> g_nextCom{60};

} // namespace

DWORD NextTestComPort() {
    return g_nextCom++;
}

std::filesystem::path UseScreenFolder(const char* name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    CRegStorage store;
    EXPECT_TRUE(store.Open(FALSE) && store.OpenSubKey(u"HxCtrl"));
    store.WriteString(u"BmpFolder", (qx::WinPath(folder.string()) + u"\\").c_str());
    return folder;
}

void EventRecorder::OnEvent(const LINK_EVENT* ev, DWORD_PTR user) {
    auto* self = reinterpret_cast<EventRecorder*>(user);
    if (!self || !ev) return;
    SeenEvent s;
    s.event = ev->dwEvent;
    if (ev->dwEvent == LINK_EV_PROTOCOL_FILE) {
        s.text = ev->szPath;
    } else {
        s.param = ev->dwParam;
        s.value = ev->bValue;
        s.text = ev->szText;
        // With LINK_EV_REMOTE dwParam is a state number and no address, so nothing is copied from
        // behind it.
        if (ev->dwEvent != LINK_EV_REMOTE && ev->Payload())
            s.payload.assign(ev->Payload(), ev->Payload() + ev->dwPayloadLen);
    }
    std::lock_guard<std::mutex> g(self->m_);
    self->seen_.push_back(std::move(s));
    self->cv_.notify_all();
}

std::vector<SeenEvent> EventRecorder::All() {
    std::lock_guard<std::mutex> g(m_);
    return seen_;
}

std::vector<SeenEvent> EventRecorder::OfEvent(DWORD event) {
    std::vector<SeenEvent> out;
    for (SeenEvent& e : All())
        if (e.event == event) out.push_back(e);
    return out;
}

// pred runs without m_ held, because predicates call OfEvent, which locks it. The 20 ms slices try
// pred again even when it depends on something no event announces, such as IsLinkUp, or when a
// notification came just before the wait began.
bool EventRecorder::WaitUntil(const std::function<bool()>& pred, int ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        std::unique_lock<std::mutex> lk(m_);
        if (cv_.wait_until(
                lk, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(20))) ==
                std::cv_status::timeout &&
            std::chrono::steady_clock::now() >= deadline) {
            lk.unlock();
            // One last try, so a condition met right at the deadline still counts.
            return pred();
        }
    }
    return true;
}

bool EventRecorder::WaitEvent(DWORD event, size_t count, int ms) {
    return WaitUntil([&] { return OfEvent(event).size() >= count; }, ms);
}

void RemoteLinkTest::SetUp() {
    ASSERT_TRUE(QxSerialImport::Get().IsBound()) << "QXSerial.dll not found";
    ASSERT_TRUE(sim.OpenPty());
    com = NextTestComPort();
    ASSERT_TRUE(qx::AddComPort(com, sim.PortPath().c_str(), u"Zodov Test Port"));
    link = std::make_unique<CZodovComm>(int(com), nullptr, 0, nullptr, mode);
    ASSERT_EQ(link->GetPort(), int(com));
    link->SetEventCallback(EventRecorder::OnEvent, events.User());
    tester.AnswerOnItsOwn(true);
    ASSERT_TRUE(sim.Connect());
    // The link status follows the tester's blocks: the first record shows the link up.
    Settle();
    ASSERT_TRUE(events.WaitUntil([&] { return link->IsLinkUp() == TRUE; }));
}

void RemoteLinkTest::TearDown() {
    link.reset();
    tester.AnswerOnItsOwn(false);
    qx::RemoveComPort(com);
    sim.Close();
}

void RemoteLinkTest::TakeRemoteMode() {
    tester.SendIdentity();
    ASSERT_TRUE(events.WaitEvent(LINK_EV_REMOTE));
    ASSERT_TRUE(link->IsRemoteOn());
}

void RemoteLinkTest::Send(BYTE type, const Bytes& data) {
    sim.SendRecord(type, data);
    ASSERT_TRUE(sim.WaitAcknowledged(3000));
}

void RemoteLinkTest::Settle() {
    ++settled;
    // The event's payload is the last two of these four bytes; the counter tells this mark from
    // those of earlier calls.
    Send(STRACE_NOTIFY, {0, 0, kSettleMark, BYTE(settled)});
    ASSERT_TRUE(events.WaitUntil([&] {
        for (const SeenEvent& e : events.OfEvent(LINK_EV_COLOR_DATA))
            if (e.payload == Bytes{kSettleMark, BYTE(settled)}) return true;
        return false;
    }));
}

std::vector<SeenEvent> RemoteLinkTest::Reported(DWORD event) {
    std::vector<SeenEvent> out;
    for (SeenEvent& e : events.OfEvent(event))
        if (!(event == LINK_EV_COLOR_DATA && e.payload.size() == 2 && e.payload[0] == kSettleMark))
            out.push_back(e);
    return out;
}

// The simulator's configuration side driven by its script commands (and by
// its program switch), against the library as the host drives it.
#include "config_records.h"
#include "hxctrl_host.h"

#include "simscript.h"

#include <thread>

using namespace xfertest;

namespace {

// Fixture for tests that set up the simulated tester through script text and then let the real
// dialog transfer against it. Configurations reach the script as files in the test's folder, and a
// script that has to wait for the dialog runs through RunScript, so that the dialog's messages are
// still handled meanwhile.
class ScriptedTester : public HostTest {
protected:
    // Returns the narrow path so that it can be joined into a script line. A failed save is only
    // an EXPECT, because ASSERT cannot be used in a function that returns a value.
    std::string SaveRecords(const std::string& name, const std::vector<Bytes>& records) {
        CHxcfgConfigWrap file;
        Fill(file, records);
        EXPECT_TRUE(file.Save(File(name).c_str()));
        return folder + "/" + name;
    }
    // Runs script lines on a thread of their own while the test's thread
    // pumps the dialog's messages.
    bool RunScript(testersim::ScriptRunner& runner, const std::string& text, std::string* error) {
        // Only this flag is read while the worker runs; ok and error are read after the join,
        // which makes the worker's writes visible here.
        std::atomic<bool> done{false};
        bool ok = false;
        std::thread worker([&] {
            ok = runner.Run(text, error);
            done = true;
        });
        // The wait's result is not needed: the join below blocks until the script ends in either
        // case, and ok carries the outcome. The limit of 15000 lies above the 8000 that the script
        // below allows itself.
        WaitFor([&] { return done.load(); }, 15000);
        worker.join();
        return ok;
    }
};

TEST_F(ScriptedTester, ReceivesAndJoinsWhatTheDialogWrites) {
    const std::vector<Bytes> held = {Record(1, 0, 40), TableRecord(146, 2, 56, 17, 3), Record(104, 0, 600)};
    testersim::ScriptRunner runner(sim);
    std::string error;
    // Run directly on this thread, since no dialog is open yet that would need its messages
    // pumped.
    ASSERT_TRUE(runner.Run("config " + SaveRecords("held.hcn", held) + "\nconfig-set ack=138", &error))
        << error;
    OpenDialog();
    TakeRemote();
    // The dialog receives the held configuration.
    const std::u16string received = File("received.hcn");
    dlg.load()->ReceiveInto(CHxctrlConfigs::kUploadCurrent, received.c_str());
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(folder + "/received.hcn"); }));
    CHxcfgConfigWrap file;
    ASSERT_EQ(file.LoadFile(received.c_str()), 1);
    EXPECT_EQ(Sorted(RecordsOf(file)), Sorted(held));
    // It writes another one; the tester joins it back.
    const std::vector<Bytes> written = {Record(2, 0, 30), Record(3, 0, 300), Record(255, 0, 12)};
    SaveRecords("written.hcn", written);
    // Queued before WriteFile, so the answer is ready when the block dialog comes up.
    qx::testkit::AnswerDialog(IDOK); // every block
    dlg.load()->WriteFile(File("written.hcn").c_str(), 1, FALSE);
    const std::string joined = folder + "/joined.hcn";
    ASSERT_TRUE(RunScript(runner, "expect-config 1 timeout=8000\nconfig-save " + joined, &error)) << error;
    CHxcfgConfigWrap back;
    ASSERT_EQ(back.LoadFile(joined.c_str()), 1);
    // The last record, type 255, is expected to be missing from the join: of the types 2, 3 and
    // 255 written, 2 and 3 come back. Both sides are sorted, so order is not tested.
    EXPECT_EQ(Sorted(RecordsOf(back)), Sorted(std::vector<Bytes>(written.begin(), written.end() - 1)));
}

TEST_F(ScriptedTester, RefusesAnUploadWhenTold) {
    testersim::ScriptRunner runner(sim);
    std::string error;
    ASSERT_TRUE(runner.Run(
        "config " + SaveRecords("held.hcn", {Record(1, 0, 40)}) + "\nconfig-set refuse-upload=1", &error))
        << error;
    OpenDialog();
    TakeRemote();
    qx::testkit::MessageBoxSeen box;
    qx::testkit::AnswerMessageBox(IDOK, &box);
    dlg.load()->ReceiveInto(CHxctrlConfigs::kUploadCurrent, File("no.hcn").c_str());
    ASSERT_TRUE(WaitFor([&] { return box.seen; }));
    EXPECT_EQ(box.text, u"La configuración de Zodov no se puede cargar, Zodov no está listo.");
    EXPECT_FALSE(std::filesystem::exists(folder + "/no.hcn"));
}

TEST(ScriptCommands, ConfigurationLinesAreChecked) {
    testersim::TesterSim sim;
    testersim::ScriptRunner runner(sim);
    struct Line {
        const char* text;
        bool valid;
    };
    // Lines are only checked, not run, so the file names need not exist. Near misses mark the
    // limits: ack=138 passes and 137 does not, and 0x10000 is one above the largest 16-bit value.
    const Line lines[] = {
        {"config a.hcn", true},
        {"config", false},
        {"config-set ack=138 pace=0 refuse-download=1", true},
        {"config-set ack=137", false},
        {"config-report stopped=1 accepted=3 refused=2 0x61 0xa5 0x02", true},
        {"config-report 0x10000", false},
        {"expect-config 1 count=2 timeout=10", true},
        {"expect-config", false},
        {"config-save out.hcn", true},
    };
    for (const Line& line : lines) {
        std::string error;
        EXPECT_EQ(runner.Check(line.text, &error), line.valid) << line.text << ": " << error;
    }
}

TEST(SimulatorProgram, ConfigFileMustBeReadable) {
    const std::string program = std::string(QX_TEST_BIN_DIR) + "/testersim";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "testersim is not built";
    std::string output;
    EXPECT_EQ(qx::testkit::RunProgram({program, "--config", "/nonexistent/x.hcn"}, output), 2);
    EXPECT_NE(output.find("--config: cannot read /nonexistent/x.hcn"), std::string::npos) << output;
    // Here only the exit status is compared, not the output.
    EXPECT_EQ(qx::testkit::RunProgram({program, "--config", "a.hcn", "--script", "s.txt"}, output), 2);
}

} // namespace

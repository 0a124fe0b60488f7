// The editor and the converter as the dialog binds them by name: the
// stand-ins built beside the tests play their exports.
#include "config_records.h"
#include "hxctrl_host.h"

#include "regstorage.h"
#include "xfertexts.h"

using namespace xfertest;

namespace {

using PFN_ConverterScript = void(WINAPI*)(int needed, int result, const BYTE* report, DWORD bytes);
using PFN_EditorScript = void(WINAPI*)(const BYTE* image, DWORD bytes, DWORD claimed);
using PFN_EditorShown = DWORD(WINAPI*)(BYTE* out, DWORD max, int* kind, char* name, DWORD nameMax);

// Holds a stand-in loaded while the dialog's binder holds it too.
struct StandInLib {
    HMODULE module = nullptr;
    // The handle is null if the library is not found; tests check module before they rely on Get.
    explicit StandInLib(LPCWSTR name) : module(::LoadLibraryW(name)) {}
    ~StandInLib() {
        if (module) ::FreeLibrary(module);
    }
    template <typename Fn> Fn Get(const char* name) const {
        return reinterpret_cast<Fn>(::GetProcAddress(module, name));
    }
};

// Called before the dialog opens. A failed assertion ends this helper but not the test.
void WriteAllowDownConverting(DWORD value) {
    CRegStorage reg;
    ASSERT_TRUE(reg.Open(FALSE));
    ASSERT_TRUE(reg.OpenSubKey(u"HxCtrl"));
    reg.WriteDword(u"AllowDownConverting", value);
}

class BindingTest : public HostTest {
protected:
    // Returns the path so that the call can stand inside the one that uses the file; the temporary
    // string lives until that full expression ends.
    std::u16string SaveFile(const std::u16string& path, const std::vector<Bytes>& records) {
        CHxcfgConfigWrap file;
        Fill(file, records);
        EXPECT_TRUE(file.Save(path.c_str()));
        return path;
    }
    bool WaitOps(size_t n, DWORD ms = 5000) {
        return WaitFor([&] { return config.Operations().size() >= n; }, ms);
    }
    // The closing 255 record is part of the configuration but is left out when a download is
    // compared with it.
    const std::vector<Bytes> tester = {Record(1, 0, 30), Record(2, 0, 40), Record(255, 0, 12)};
};

TEST_F(BindingTest, WithoutTheEditorTheDialogStillTransfers) {
    // While the dialog binds its libraries only the converter's folder is
    // searched, so the built editor is not found.
    setenv("QX_DLL_PATH", StandIn("converter").c_str(), 1);
    qx::testkit::MessageBoxSeen box;
    qx::testkit::AnswerMessageBox(IDOK, &box);
    OpenDialog();
    UseStandIns(StandIn("converter"));
    EXPECT_TRUE(box.seen);
    EXPECT_EQ(box.text, u"¡No se puede cargar 'Hcfg.dll'!\nNo es posible la configuración del Zodov.");
    // No answer left over means that the one box queued was the one shown. A missing editor does
    // not stop the converter from being bound, as the checks below require.
    EXPECT_EQ(qx::testkit::PendingAnswers(), 0u);
    EXPECT_EQ(dlg.load()->GetEditor(), nullptr);
    EXPECT_NE(dlg.load()->GetConverter(), nullptr);
    // Edit loads the file and does nothing more.
    EXPECT_TRUE(dlg.load()->EditFile(SaveFile(File("a.hcn"), {Record(1, 0, 10)}).c_str()));
    TakeRemote();
    config.Update([&](testersim::ConfigTester& c) { c.records = tester; });
    dlg.load()->ReceiveInto(CHxctrlConfigs::kUploadCurrent, File("b.hcn").c_str());
    // The file's appearance marks the end of the upload; its contents are not compared here.
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(folder + "/b.hcn"); }));
}

TEST_F(BindingTest, ConverterOfAnotherVersionIsDropped) {
    // Folders are separated by a colon. The editor is the usual one, so both message boxes come
    // from the converter.
    UseStandIns(StandIn("editor") + ":" + StandIn("converter_other"));
    qx::testkit::MessageBoxSeen conflict, dropped;
    qx::testkit::AnswerMessageBox(IDOK, &conflict);
    qx::testkit::AnswerMessageBox(IDOK, &dropped);
    OpenDialog();
    EXPECT_NE(conflict.text.find(u"Version conflict"), std::u16string::npos);
    EXPECT_EQ(dropped.text, u"Fichero 'Hcfg_conv.dll' no se puede cargar!\nAsi que no puede convertir las "
                            u"configuraciones de Zodov!");
    EXPECT_EQ(dlg.load()->GetConverter(), nullptr);
    // The download goes out unconverted: op 10 first.
    TakeRemote();
    qx::testkit::AnswerDialog(IDOK); // every block
    dlg.load()->WriteFile(SaveFile(File("d.hcn"), tester).c_str(), 1, FALSE);
    ASSERT_TRUE(WaitFor([] { return qx::testkit::PendingAnswers() == 0; }));
    EXPECT_EQ(config.Operations().front(), CFG_OP_PREPARE);
}

struct ConvertCase {
    const char* name;
    int needed;
    DWORD allow;
    UINT expectText;          // the question or message shown (0: none)
    // The length also tells the test what to expect: none for a refused download, one for a file
    // sent as it is, two for a converted one, where the tester's factory configuration is fetched
    // first.
    std::vector<uint8_t> ops; // the first operations the tester sees
};

// A needed value of 2 depends on the registry setting: with 0 the user gets text 322 and nothing
// is sent, with 1 the text is 323 and the conversion goes ahead as it does for a needed value of
// 1.
const ConvertCase kConvertCases[] = {
    {"no conversion", 0, 0, 0, {CFG_OP_PREPARE}},
    {"conversion needed", 1, 0, 58087, {CFG_OP_SEND_FACTORY, CFG_OP_PREPARE}},
    {"older firmware refused", 2, 0, 322, {}},
    {"older firmware allowed", 2, 1, 323, {CFG_OP_SEND_FACTORY, CFG_OP_PREPARE}},
};

class ConvertTable : public BindingTest, public testing::WithParamInterface<ConvertCase> {};

TEST_P(ConvertTable, DownloadAfterTheConversionCheck) {
    const ConvertCase& c = GetParam();
    WriteAllowDownConverting(c.allow);
    StandInLib converter(u"hcfg_conv.dll");
    ASSERT_NE(converter.module, nullptr);
    converter.Get<PFN_ConverterScript>("StandIn_Script")(c.needed, 1, nullptr, 0);
    config.records = tester;
    OpenDialog();
    TakeRemote();
    qx::testkit::MessageBoxSeen box;
    // Answers are queued in the order the dialogs come up: the message, the question about saving
    // for converted files, then the block selection. A refused download gets as far as the
    // message.
    if (c.expectText) qx::testkit::AnswerMessageBox(IDOK, &box);
    // A converted configuration goes out without being saved; every block is written.
    if (c.ops.size() > 1) qx::testkit::AnswerDialog(IDC_XFER_WITHOUT_SAVING);
    if (!c.ops.empty()) qx::testkit::AnswerDialog(IDOK);
    const std::vector<Bytes> file = {Record(3, 0, 50), Record(255, 0, 12)};
    dlg.load()->WriteFile(SaveFile(File("w.hcn"), file).c_str(), 1, FALSE);
    if (c.ops.empty()) {
        // A refusal leaves no event to wait for, so messages are pumped for 300 ms before the
        // simulator is checked for having seen nothing.
        qx::testkit::RunUntil([] { return false; }, 300);
        EXPECT_TRUE(config.Operations().empty());
    } else {
        ASSERT_TRUE(WaitFor(
            [&] {
                const auto ops = config.Operations();
                return !ops.empty() && ops.back() == CFG_OP_CLOSE;
            },
            5000));
        const auto ops = config.Operations();
        // The start of the list alone is compared; the operations that carry the blocks follow it.
        EXPECT_EQ(std::vector<uint8_t>(ops.begin(), ops.begin() + long(c.ops.size())), c.ops);
        // A converted download sends the converter's result (the tester's
        // own configuration here), an unconverted one the file.
        const std::vector<Bytes>& sent = c.ops.size() > 1 ? tester : file;
        // The end iterator stops one short to leave out the 255 record, which closes both lists
        // and is not among the downloaded records.
        EXPECT_EQ(Sorted(testersim::JoinDownload(config.Downloaded()).records),
                  Sorted(std::vector<Bytes>(sent.begin(), sent.end() - 1)));
    }
    if (c.expectText) {
        EXPECT_TRUE(box.seen);
        EXPECT_EQ(box.text, std::u16string(static_cast<LPCWSTR>(XferString(c.expectText))));
    }
}

INSTANTIATE_TEST_SUITE_P(Converter, ConvertTable, testing::ValuesIn(kConvertCases), CaseName());

TEST_F(BindingTest, FailedConversionTellsTheUser) {
    StandInLib converter(u"hcfg_conv.dll");
    // Needed but with result 0: the question is still asked and the factory configuration fetched,
    // then the conversion fails. The checks below want the transfer state back at none and no
    // operation after the fetch, so no block has been written.
    converter.Get<PFN_ConverterScript>("StandIn_Script")(1, 0, nullptr, 0);
    config.records = tester;
    OpenDialog();
    TakeRemote();
    qx::testkit::MessageBoxSeen question, failure;
    qx::testkit::AnswerMessageBox(IDOK, &question);
    qx::testkit::AnswerMessageBox(IDOK, &failure);
    dlg.load()->WriteFile(SaveFile(File("w.hcn"), {Record(3, 0, 50)}).c_str(), 1, FALSE);
    ASSERT_TRUE(WaitFor([&] { return failure.seen; }));
    EXPECT_EQ(failure.text, u"Error!\nFichero no se puede convertir. Posiblemente erroneo!");
    EXPECT_EQ(failure.caption, u"Convirtiendo" + PortSuffix());
    EXPECT_EQ(dlg.load()->GetTransferState(), CHxctrlConfigs::kXferNone);
    EXPECT_EQ(config.Operations(), std::vector<uint8_t>{CFG_OP_SEND_FACTORY});
}

// The editor asks for the image and writes it back; the folder's name has
// characters that an 8-bit path cannot hold.
TEST_F(BindingTest, EditorCallbacks) {
    StandInLib editor(u"hcfg.dll");
    ASSERT_NE(editor.module, nullptr);
    OpenDialog();
    std::filesystem::create_directory(folder + "/конфиг✓");
    const std::u16string path = File("конфиг✓/e.hcn");
    const std::vector<Bytes> before = {Record(1, 0, 10), Record(2, 0, 20)};
    SaveFile(path, before);
    CHxcfgConfigWrap edited;
    Fill(edited, {Record(7, 0, 30)});
    // The image runs four bytes beyond GetBodyLength, hence the + 4 here and in the comparison
    // with what the editor was shown.
    const Bytes image(edited.GetBody(), edited.GetBody() + edited.GetBodyLength() + 4);

    // A size that disagrees with the image's length word is refused.
    editor.Get<PFN_EditorScript>("StandIn_ScriptWrite")(image.data(), DWORD(image.size()),
                                                        DWORD(image.size() + 1));
    // A refused write is not an error of the edit itself: EditFile still returns true and the file
    // keeps its two records.
    ASSERT_TRUE(dlg.load()->EditFile(path.c_str()));
    CHxcfgConfigWrap file;
    ASSERT_EQ(file.LoadFile(path.c_str()), 1);
    EXPECT_EQ(RecordsOf(file), before);
    int kind = 0;
    char name[512] = {};
    Bytes shown(4096);
    const DWORD n =
        editor.Get<PFN_EditorShown>("StandIn_Shown")(shown.data(), DWORD(shown.size()), &kind, name, 512);
    // Cut to the number of bytes the editor reports, so that the rest of the 4096-byte buffer
    // stays out of the comparison.
    shown.resize(n);
    EXPECT_EQ(kind, HCFG_CONFIG_KIND);
    EXPECT_EQ(shown, Bytes(file.GetBody(), file.GetBody() + file.GetBodyLength() + 4));

    // The same image again, now with its true size. This time it is accepted and the file ends up
    // holding the record with id 7 in place of the first two.
    editor.Get<PFN_EditorScript>("StandIn_ScriptWrite")(image.data(), DWORD(image.size()),
                                                        DWORD(image.size()));
    ASSERT_TRUE(dlg.load()->EditFile(path.c_str()));
    ASSERT_EQ(file.LoadFile(path.c_str()), 1);
    EXPECT_EQ(RecordsOf(file), RecordsOf(edited));
}

} // namespace

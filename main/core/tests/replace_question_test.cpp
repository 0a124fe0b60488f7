// The main program's save and export dialogs onto a file that exists: the
// trace's "Save As" and the protocol's CSV export ask before they replace
// it, whether the name was typed with its extension or without; No (the
// default, what Return gives) keeps the file byte for byte, Yes replaces it.
#include "protocol_files.h"
#include "resource.h"
#include "startup_fixture.h"
#include "trace_files.h"

#include "testkit/testkit_filedialog.h"

using namespace startup_test;

namespace replace_question_test {
namespace {

namespace tk = qx::testkit;
using protocol_files::Bytes;

class ReplaceQuestionTest : public StartupFixture {
protected:
    // One name typed into the dialog, the file it names, and the answer.
    struct Case {
        const char* what;
        std::u16string typed;
        fs::path target;
        int answer;
    };

    // Runs the command with the name typed and the question answered; checks
    // that the question named the file that is written and what became of it.
    void Check(const Case& c, UINT command, const Bytes& before) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(protocol_files::ReadFile(c.target), before);
        tk::MessageBoxSeen question;
        tk::AnswerFileDialogAndQuestion(c.typed, c.answer, &question);
        Frame()->SendMessage(WM_COMMAND, command);
        EXPECT_TRUE(question.seen) << "asked before replacing";
        EXPECT_EQ(question.style & MB_DEFMASK, UINT(MB_DEFBUTTON2)) << "Return keeps the file: No is the default";
        EXPECT_EQ(question.text, qx::FromUtf8(c.target.filename().string()) +
                                     u" already exists.\nDo you want to replace it?");
        if (c.answer == IDNO)
            EXPECT_EQ(protocol_files::ReadFile(c.target), before) << "kept byte for byte";
        else
            EXPECT_NE(protocol_files::ReadFile(c.target), before) << "replaced";
        EXPECT_EQ(tk::PendingAnswers(), 0u);
    }
};

TEST_F(ReplaceQuestionTest, SavingATraceOverAnExistingTraceAsks) {
    const fs::path open = root_ / "open.qtf";
    ASSERT_TRUE(trace_files::Write(open, {{0x50, {1, 2}}, {0x51, {3, 4, 5}}}));
    const fs::path folder = root_ / "traces";
    fs::create_directories(folder);
    const Bytes old = {'o', 'l', 'd'};
    const Case cases[] = {
        {"name alone, No", u"quit3", folder / "quit3.qtf", IDNO},
        {"name with extension, No", u"quit3.qtf", folder / "quit3.qtf", IDNO},
        {"a folder named like a trace, No", WinPath(folder / "x.qtf.d" / "day"), folder / "x.qtf.d" / "day.qtf",
         IDNO},
        {"a folder named like a trace, Yes", WinPath(folder / "x.qtf.d" / "day"), folder / "x.qtf.d" / "day.qtf",
         IDYES},
        // A save remembers its folder: the next names typed alone go here again.
        {"full path without extension, Yes", WinPath(folder / "quit3"), folder / "quit3.qtf", IDYES},
        {"full path without extension, No", WinPath(folder / "quit3"), folder / "quit3.qtf", IDNO},
        {"full path with extension, No", WinPath(folder / "quit3.qtf"), folder / "quit3.qtf", IDNO},
        {"another extension, the trace's appended, No", u"day.one", folder / "day.one.qtf", IDNO},
        {"name alone, Yes", u"quit3", folder / "quit3.qtf", IDYES},
        {"another extension, Yes", u"day.one", folder / "day.one.qtf", IDYES},
        {"the extension in capitals, No", u"DAY.QTF", folder / "DAY.QTF", IDNO},
        {"the extension in capitals, Yes", u"DAY.QTF", folder / "DAY.QTF", IDYES},
    };
    fs::create_directories(folder / "x.qtf.d");
    PutString(kVersionKey + u"\\Directory", u"QtfDir", WinPath(folder));
    ASSERT_TRUE(Start({open.string()}));
    ASSERT_EQ(app_->GetOpenDocumentCount(), 1);
    for (const Case& c : cases) {
        protocol_files::WriteFile(c.target, old);
        Check(c, ID_FILE_SAVE_AS, old);
        // The answers a failed case left would each wait out the next
        // cases' questions.
        if (HasFailure()) return;
    }
    EXPECT_EQ(protocol_files::ReadFile(folder / "quit3.qtf"), protocol_files::ReadFile(open));
    EXPECT_FALSE(fs::exists(folder / "day.one")) << "only the name with the trace's extension is written";
    EXPECT_FALSE(fs::exists(folder / "DAY.QTF.qtf"));
    EXPECT_FALSE(fs::exists(folder / "x.qtf.d" / "day")) << "the folder's name gives no extension";

    // The file typed exists as well: the one question is about the file
    // written, and the file typed is left alone.
    const Bytes other = {'o', 't', 'h', 'e', 'r'};
    protocol_files::WriteFile(folder / "day.one", other);
    protocol_files::WriteFile(folder / "day.one.qtf", old);
    Check({"both exist, No", u"day.one", folder / "day.one.qtf", IDNO}, ID_FILE_SAVE_AS, old);
    // Only the file typed exists: nothing to ask, the trace is written beside it.
    fs::remove(folder / "day.one.qtf");
    tk::TakeProblems();
    tk::AnswerFileDialog(u"day.one");
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    EXPECT_TRUE(tk::TakeProblems().empty()) << "no question left unanswered";
    EXPECT_EQ(protocol_files::ReadFile(folder / "day.one.qtf"), protocol_files::ReadFile(open));
    EXPECT_EQ(protocol_files::ReadFile(folder / "day.one"), other) << "the file typed is not touched";
    EXPECT_EQ(tk::PendingAnswers(), 0u);
}

TEST_F(ReplaceQuestionTest, ExportingAProtocolOverAnExistingCsvAsks) {
    const fs::path folder = root_ / "hmp";
    fs::create_directories(folder);
    const fs::path protocol = folder / "site.hmp";
    protocol_files::WriteFile(protocol, protocol_files::Protocol(6, "Proto A"));
    const Bytes old = {'k', 'e', 'e', 'p'};
    const Case cases[] = {
        {"name alone, No", u"keep", folder / "keep.csv", IDNO},
        {"name with extension, No", u"keep.csv", folder / "keep.csv", IDNO},
        {"full path without extension, No", WinPath(folder / "keep"), folder / "keep.csv", IDNO},
        {"name alone, Yes", u"keep", folder / "keep.csv", IDYES},
    };
    PutString(kVersionKey + u"\\Directory", u"HmpDir", WinPath(folder));
    ASSERT_TRUE(Start({protocol.string()}));
    for (const Case& c : cases) {
        protocol_files::WriteFile(c.target, old);
        Check(c, ID_EXPORT_MP_CSV, old);
    }
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
} // namespace replace_question_test

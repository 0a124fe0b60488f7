// hcfghost started on files it cannot edit: each refusal says what is wrong
// with the file, and no editor window opens for it.
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace program_test {
namespace {

namespace fs = std::filesystem;

TEST(HcfghostProgram, TellsWhyAFileCannotBeEdited) {
    // Without a display the messages go to the terminal only (a box would
    // wait for a user).
    setenv("QX_DISPLAY", "headless", 1);
    const fs::path dir = fs::temp_directory_path() / ("hcfghost_test_" + std::to_string(getpid()));
    fs::create_directories(dir / "folder.hcn");
    std::ofstream(dir / "notes.hcn") << "not a configuration\n";
    // A block file of another kind: header length 42, layout 3, its type,
    // then an empty body.
    {
        std::string header = {42, 0, 0, 0, 3, 0};
        std::string type = "-Tarvo,Vorn.: Measurement Protocol-";
        type.resize(36, '\0');
        std::ofstream out(dir / "result.hmp", std::ios::binary);
        out << header << type << std::string(25, '\0');
    }
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"missing.hcn", "missing.hcn does not exist"},
        {"folder.hcn", "folder.hcn is a folder, not a configuration file"},
        {"notes.hcn", "notes.hcn is no configuration file"},
        {"result.hmp",
         "result.hmp is no configuration file: it is a \"-Tarvo,Vorn.: Measurement Protocol-\" file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string output;
        const int status = qx::testkit::RunProgram(
            {std::string(QX_TEST_BIN_DIR) + "/hcfghost", (dir / c.file).string()}, output);
        EXPECT_EQ(status, 1);
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        EXPECT_EQ(output.find('\n'), output.size() - 1) << "one line: " << output;
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace program_test

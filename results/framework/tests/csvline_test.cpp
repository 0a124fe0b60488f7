/*
 * Checks the CSV line layer from the text of a line down to the bytes in the file. Lines are first
 * built in memory and compared as text, then written to temporary files whose bytes are read back.
 * Further tests cover handles that refuse writes, the buffer that holds back the lines of one file
 * handle, and the byte-swapping helpers. Expected bytes come from Utf16, with PutW for characters
 * beyond ASCII.
 */
#include "csvline.h"

#include "mptest_util.h"

using namespace mptest;

namespace {

// UTF-16LE bytes of an ASCII text.
Bytes Utf16(const std::string& text) {
    Bytes b;
    for (char c : text)
        PutW(b, WORD(static_cast<unsigned char>(c)));
    return b;
}

HANDLE CreateOut(const std::string& path) {
    // CREATE_ALWAYS empties an existing file, so the byte counts in the tests start from zero.
    return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

} // namespace

// Each written field is followed by ";"; an empty field is not written, so
// the fields behind it close up to the left.
TEST(CsvLine, EmptyFieldsAreLeftOut) {
    // The indent is the number of leading semicolons, and a negative one counts as 0. Indent 2
    // with only "b" and "d" filled gives ";;", "b;", "d;" and the newline, so a reader cannot tell
    // from the line which fields were empty.
    struct Case {
        int indent;
        const char16_t* fields[5];
        BOOL newline;
        const char* text;
    } cases[] = {
        {1, {u"Cause:", u"Normal", u"", u"", u""}, TRUE, ";Cause:;Normal;\n"},
        {0, {u"", u"", u"", u"", u""}, FALSE, ""},
        {0, {u"", u"", u"", u"", u""}, TRUE, "\n"},
        {2, {u"", u"", u"", u"", u""}, FALSE, ";;"},
        {0, {u"", u"b", u"", u"", u""}, TRUE, "b;\n"},
        {2, {u"", u"b", u"", u"d", u""}, TRUE, ";;b;d;\n"},
        {1, {u"a", u"", u"", u"", u"e"}, FALSE, ";a;e;"},
        {-3, {u"a", u"b", u"c", u"d", u"e"}, FALSE, "a;b;c;d;e;"},
        {3, {u"", u"", u"", u"", u"x"}, TRUE, ";;;x;\n"},
    };
    for (const Case& c : cases) {
        CString line = BuildCsvLine(c.indent, c.fields[0], c.fields[1], c.fields[2], c.fields[3], c.fields[4],
                                    c.newline);
        EXPECT_EQ(qx::ToUtf8(std::u16string_view(line.GetString(), size_t(line.GetLength()))), c.text);
    }
}

TEST(CsvLine, LinesAreWrittenAsUtf16LittleEndian) {
    TempDir dir;
    std::string path = dir.File("out.csv");
    HANDLE file = CreateOut(path);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(WriteCsvLine(1, u"Cause:", u"Normal", u"", u"", u"", file, TRUE));
    // An empty line without a newline has no bytes to write and still counts as success.
    EXPECT_TRUE(WriteCsvLine(0, u"", u"", u"", u"", u"", file, FALSE)); // nothing at all
    EXPECT_TRUE(WriteCsvLine(2, u"", u"b", u"", u"d", u"", file, TRUE));
    EXPECT_TRUE(WriteCsvLine(0, u"", u"\u00e4\u20ac", u"", u"", u"", file, TRUE));
    CloseHandle(file);

    Bytes expected = Utf16(";Cause:;Normal;\n;;b;d;\n");
    PutW(expected, 0x00E4);
    PutW(expected, 0x20AC);
    Append(expected, Utf16(";\n"));
    EXPECT_EQ(ReadBytes(path), expected);
    // The three lines have 16, 7 and 4 characters of two bytes each. The exact size also shows
    // that no byte order mark is written in front.
    EXPECT_EQ(ReadBytes(path).size(), 32u + 14 + 8);
}

TEST(CsvLine, WriteFailuresReachTheCaller) {
    TempDir dir;
    std::string path = dir.File("ro.csv");
    WriteBytes(path, {});
    // The file exists and opens, but the handle lacks write access, so the failure comes from the
    // write itself.
    HANDLE readOnly = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteCsvLine(0, u"x", u"", u"", u"", u"", readOnly, TRUE));
    EXPECT_NE(GetLastError(), DWORD(ERROR_SUCCESS));
    CloseHandle(readOnly);
    EXPECT_FALSE(WriteCsvLine(0, u"x", u"", u"", u"", u"", INVALID_HANDLE_VALUE, TRUE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(ReadBytes(path).empty());
}

// A write buffer gathers the lines of its file until a piece is full or it
// is flushed; other files are written at once; a piece that cannot be
// written fails the call that wrote it, and Flush fails for the rest.
TEST(CsvLine, WriteBufferGathersLinesIntoPieces) {
    TempDir dir;
    const std::string path = dir.File("buffered.csv"), other = dir.File("other.csv");
    HANDLE file = CreateOut(path), direct = CreateOut(other);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_NE(direct, INVALID_HANDLE_VALUE);
    {
        CCsvWriteBuffer buffer(file);
        EXPECT_TRUE(WriteCsvLine(1, u"a", u"b", u"", u"", u"", file, TRUE));
        EXPECT_TRUE(WriteCsvLine(0, u"c", u"", u"", u"", u"", direct, FALSE));
        // The line for the buffered handle is still in memory, while the one for the other handle
        // is already in its file.
        EXPECT_TRUE(ReadBytes(path).empty());
        EXPECT_EQ(ReadBytes(other), Utf16("c;"));
        // Lines up to a full piece: the piece goes out, the next line waits.
        const CString line(u"0123456789abcde\n"); // 32 bytes
        // The line ";a;b;\n" written above is 6 characters, so 12 bytes are already waiting.
        size_t written = 12;
        // The loop ends with the line that reaches or passes kPiece, and that line goes out whole
        // with the rest. If kPiece were 64, the count would run 12, 44, 76 and the file would then
        // hold 76 bytes.
        while (written < CCsvWriteBuffer::kPiece) {
            ASSERT_TRUE(WriteUtf16Le(file, line.GetString(), size_t(line.GetLength())));
            written += 32;
        }
        EXPECT_EQ(ReadBytes(path).size(), written);
        ASSERT_TRUE(WriteUtf16Le(file, line.GetString(), size_t(line.GetLength())));
        written += 32;
        // A new piece has begun, so the file lacks just this last 32-byte line until Flush.
        EXPECT_EQ(ReadBytes(path).size(), written - 32);
        EXPECT_TRUE(buffer.Flush());
        const Bytes all = ReadBytes(path);
        ASSERT_EQ(all.size(), written);
        EXPECT_EQ(Bytes(all.begin(), all.begin() + 12), Utf16(";a;b;\n"));
        EXPECT_EQ(Bytes(all.end() - 32, all.end()), Utf16("0123456789abcde\n"));
    }
    // Without a buffer the next line goes out at once.
    EXPECT_TRUE(WriteCsvLine(0, u"z", u"", u"", u"", u"", file, FALSE));
    const Bytes after = ReadBytes(path);
    // Guards the iterator arithmetic below, which needs at least four bytes.
    ASSERT_GE(after.size(), 4u);
    EXPECT_EQ(Bytes(after.end() - 4, after.end()), Utf16("z;"));
    CloseHandle(file);
    CloseHandle(direct);

    WriteBytes(path, {});
    HANDLE readOnly = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
    {
        CCsvWriteBuffer buffer(readOnly);
        // The line is only stored, so the call succeeds although the handle cannot be written; the
        // error shows up in Flush.
        EXPECT_TRUE(WriteCsvLine(0, u"x", u"", u"", u"", u"", readOnly, TRUE));
        // Cleared so that the check after Flush sees an error set by Flush and not an older one.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(buffer.Flush());
        EXPECT_NE(GetLastError(), DWORD(ERROR_SUCCESS));
        // kPiece counts bytes and a WCHAR takes two, so this text is twice a full piece and must
        // be written within the call, which then reports the failure itself.
        const std::vector<WCHAR> big(CCsvWriteBuffer::kPiece, u'x');
        EXPECT_FALSE(WriteUtf16Le(readOnly, big.data(), big.size()));
    }
    CloseHandle(readOnly);
    EXPECT_TRUE(ReadBytes(path).empty());
}

TEST(CsvLine, ByteOrderHelpers) {
    const BYTE dwordBytes[4] = {0x11, 0x22, 0x33, 0x44};
    DWORD d;
    // Copying in and out with memcpy compares the bytes as they lie in memory, so the expected
    // reversal does not depend on the machine's byte order.
    memcpy(&d, dwordBytes, 4);
    d = SwapDword(d);
    BYTE out[4];
    memcpy(out, &d, 4);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x44, 0x33, 0x22, 0x11}));
    EXPECT_EQ(SwapWord(0x1234), 0x3412);

    // In place, at an odd address inside a record.
    BYTE record[5] = {0xAA, 0x12, 0x34, 0xBB, 0xCC};
    SwapWordInPlace(reinterpret_cast<WORD*>(record + 1));
    // The neighbours 0xAA and 0xBB must stay as they were: just the two bytes of the word change
    // places.
    EXPECT_EQ(Bytes(record, record + 5), (Bytes{0xAA, 0x34, 0x12, 0xBB, 0xCC}));
}

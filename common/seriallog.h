// Log files of the serial link. They carry every byte of the link, the
// configuration passwords that travel on it included, so they live in a
// folder of the user's temporary folder that only the user can enter
// ("QXSerial-<uid>", mode 0700, checked to be the user's own real folder)
// and are created readable and writable by the user only (mode 0600,
// never through a symbolic link).
#pragma once

#include <cstddef>
#include <string>

class CSerialLogFile {
public:
    CSerialLogFile() = default;
    ~CSerialLogFile();
    CSerialLogFile(const CSerialLogFile&) = delete;
    CSerialLogFile& operator=(const CSerialLogFile&) = delete;

    // Creates (or truncates) the file of that plain name in the log folder.
    // false when the folder or the file cannot be had safely.
    bool Create(const char* pszName);
    bool IsOpen() const { return m_fd >= 0; }
    // Writes the bytes whole (short writes are continued); a write that
    // fails closes the file, so that logging stops without a word.
    void Write(const void* pData, size_t nBytes);
    void Close();
    // Bytes written since Create.
    size_t Size() const { return m_size; }
    // Keeps what was written so far as the previous file ("<name>.1", which
    // an older previous file gives way to) and starts the file anew, empty.
    // false when the new file cannot be had (the log is closed then).
    bool Rotate();

    // The log folder (UTF-8), made on first use; empty when it cannot be
    // made or is not the user's own private folder.
    static std::string Folder();

private:
    int m_fd = -1;
    size_t m_size = 0;
    std::string m_path; // of the open file
};

// The file-backed registry store under the Reg* calls.
//
// Each hive (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE) is a tree of keys kept
// in memory and backed by one text file in the registry folder:
// $QX_REGISTRY_DIR, else $XDG_CONFIG_HOME/quorix, else ~/.config/quorix.
//
// Sharing between processes: a change takes an exclusive flock on
// "<hive>.lock", re-reads the hive when another process changed it, applies
// the change, writes a temporary file beside the hive, syncs it, renames it
// over the hive and syncs the folder. Writers that wait for the flock say so
// with a shared lock of a byte of the lock file, so that one coming along
// waits its turn behind them. Readers take no lock; they compare the file's
// identity (inode, size, times) and the generation number in its first
// lines with what they last read, and re-read when either changed. Changes
// another program keeps out are tried again by a thread of the store's own.
//
// Everything here runs with the store lock held (LockStore), which also
// guards the handle table of registry.cpp.
#pragma once
#pragma GCC visibility push(default)

#include "win/registry.h"
#include "win/registry_failures.h"
#include "win/types.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qx::reg {

// Key and value names compare case-insensitively by simple case folding.
char16_t FoldChar(char16_t c);
std::u16string Fold(std::u16string_view s);
bool NamesEqual(std::u16string_view a, std::u16string_view b);

// Orders folded names; also finds a name as given (folded while compared),
// so a lookup makes no folded copy.
struct FoldedNameOrder {
    using is_transparent = void;
    struct AsGiven {
        std::u16string_view name;
    };
    bool operator()(const std::u16string& a, const std::u16string& b) const { return a < b; }
    bool operator()(const std::u16string& folded, AsGiven given) const { return Compare(folded, given.name) < 0; }
    bool operator()(AsGiven given, const std::u16string& folded) const { return Compare(folded, given.name) > 0; }
    static int Compare(std::u16string_view folded, std::u16string_view given);
};

struct Value {
    std::u16string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct Key {
    std::u16string name;
    // Identity of the key, kept in the file, so that a handle notices when
    // its key was deleted (and perhaps made anew under the same name).
    uint64_t id = 0;
    // Values in the order they were first set; subkeys sorted by folded name.
    std::vector<Value> values;
    std::map<std::u16string, std::unique_ptr<Key>, FoldedNameOrder> subkeys;

    Key* FindSubkey(std::u16string_view name) const;
    const Value* FindValue(std::u16string_view name) const;
    Value* FindValue(std::u16string_view name);
    // Adds a subkey (which must not exist yet) and returns it.
    Key* AddSubkey(std::u16string_view name, uint64_t id);
    bool RemoveSubkey(std::u16string_view name);
    void SetValue(std::u16string_view name, DWORD type, std::vector<BYTE> data);
    bool RemoveValue(std::u16string_view name);
};

// The contents of one hive file.
struct HiveData {
    uint64_t generation = 0; // counts the writes of the file
    uint64_t nextId = 2;     // the root key's id is 1
    Key root;
    HiveData() { root.id = 1; }
    uint64_t NewId() { return nextId++; }
};

// The text form of a hive (registry_format.cpp). Parse returns false with a
// reason for any text that is not a well-formed hive of a known version.
std::string FormatHive(const HiveData& hive, std::string_view title);
bool ParseHive(std::string_view text, HiveData& out, std::string* error);
// What still reads of a damaged hive text: every key and value line that
// parses; a bad line is skipped, and so are the values after a bad key line.
void SalvageHive(std::string_view text, HiveData& out);
// The same for a hive file; false when it cannot be read.
bool SalvageHiveFile(const std::string& path, HiveData& out);
// Reads "generation N" from the first lines of a hive file; 0 when absent.
uint64_t PeekGeneration(std::string_view head);

// What a change passed to Hive::Modify returns when nothing needs writing.
constexpr DWORD kUnchanged = 0xFFFFFFFEu;

enum class HiveId { CurrentUser = 0, LocalMachine = 1 };
constexpr int kHiveCount = 2;

// The store lock: every Reg* call holds it for its whole run.
std::unique_lock<std::mutex> LockStore();

class Hive {
public:
    Hive(HiveId id, std::string dir);
    ~Hive();
    Hive(const Hive&) = delete;
    Hive& operator=(const Hive&) = delete;

    // The hive's tree as the file now holds it (re-read when it changed).
    const HiveData& Read();
    // Checks that a change could be written now (folder, lock file,
    // temporary file and the hive file itself); ERROR_ACCESS_DENIED if not.
    DWORD CheckWritable();
    // A change of the tree: ERROR_SUCCESS to have it written, kUnchanged
    // when it found nothing to change, or an error code; a change that fails
    // must leave the tree untouched. It owns what it needs, for it may be
    // applied again to a tree read anew (see Modify).
    using Change = std::function<DWORD(HiveData&)>;
    // Applies a change under the file lock and writes it out; the change's
    // error is returned as is. A hive that cannot be written gives
    // ERROR_ACCESS_DENIED (ERROR_DISK_FULL when the disk is full), and the
    // change is not kept. While a write batch is open the change is kept,
    // with the file lock, until the batch ends (Flush).
    // Other programs of the suite keep the lock for milliseconds at a time
    // and replace the file each time: the change waits for them. Another
    // program that keeps the lock, or the file itself, a whole bound without
    // the file changing does not lose the change: it is held in the tree,
    // shown to readers, applied again to what the file holds whenever it is
    // read anew, and written as soon as that program lets go (by the store's
    // own thread, with the next change, or by WriteHeld). While the same
    // holder still keeps the file, a later change is held without waiting
    // the bound again.
    DWORD Modify(Change change);
    // How a write waits for the file lock: the whole bound (extended while
    // other programs of the suite keep writing); not again for a holder
    // already found keeping it; not at all.
    enum class Wait { Bound, Quick, None };
    // Writes what is held back: ERROR_SUCCESS when nothing is held any more;
    // else the error, and the changes stay held.
    DWORD WriteHeld(Wait wait = Wait::Bound);
    // Changes held back, or a tree salvaged from a damaged file that still
    // has to be written whole.
    bool Holds() const { return !unwritten_.empty() || writeWhole_; }
    // Drops what is held; the next access reads the file again.
    void ForgetHeld();
    // Writes the changes kept for a batch and drops the file lock; the
    // error of that write (the tree then holds what the file holds).
    DWORD Flush();
    // The time of the last write of the file (0 when it does not exist).
    FILETIME LastWriteTime() const { return lastWrite_; }
    // Forgets what was read, so the next access reads the file again.
    void Invalidate();
    const std::string& Path() const { return path_; }

private:
    struct FileSig {
        bool exists = false;
        uint64_t dev = 0, ino = 0, size = 0;
        int64_t mtimeNs = 0, ctimeNs = 0;
        bool operator==(const FileSig&) const = default;
    };
    void Refresh(bool locked);
    void LoadFrom(int fd, const FileSig& sig, bool locked);
    void SetAside(const FileSig& sig, const std::string& text, const std::string& why, bool locked);
    // The tree was read anew (or emptied): the changes the file lacks are
    // applied to it again; one whose key is gone meanwhile is dropped.
    void Reapply();
    DWORD Hold(Change change);
    DWORD BeginWrite(Wait wait);
    // Takes the file lock on lockFd_ as `wait` says: 0, or -1 with errno
    // (EWOULDBLOCK: another program keeps it).
    int TakeFileLock(Wait wait);
    // The hive file as stat sees it now.
    FileSig StatFile() const;
    // Notes that another program keeps the lock or the file past the bound.
    void NoteHeld();
    DWORD EndWrite(DWORD changeResult);
    // Writes the tree; a file another program holds keeps the changes held.
    DWORD WriteOut();
    DWORD WriteFile();
    int OpenLockFile();
    void DropLock();
    // Notes how a write of the file went: the first failure after a write
    // that succeeded is kept for TakeRegistryWriteFailures.
    void NoteWrite(DWORD err);

public:
    // The next failure is noted even when the last write failed too.
    void Rearm() { failing_ = false; }

private:

    HiveId id_;
    std::string dir_;
    std::string path_, lockPath_; // made once: every call into the store uses them
    bool loaded_ = false;
    bool damaged_ = false;    // the file at sig_ could not be parsed and was not moved aside
    bool unreadable_ = false; // a file is there that may not be read: never replace it
    // The file did not read whole while another program kept the lock past
    // the bound (it may be writing it in place): the tree holds what read,
    // or the copy read before. Read again under the lock before a write.
    bool partial_ = false;
    FileSig sig_;
    HiveData data_;
    FILETIME lastWrite_{};
    int lockFd_ = -1;
    bool pending_ = false; // changes of a batch not yet written; lockFd_ is held
    bool failing_ = false; // the last write of the file failed (and was noted)
    // The changes the tree holds and the file lacks (a batch's, or those
    // held back while another program held the file), in their order.
    std::vector<Change> unwritten_;
    // Another program kept the lock or the file past the bound, and the
    // file as it was then: while it stays so, that program still keeps it.
    bool held_ = false;
    FileSig heldSig_;
    // The tree was salvaged from a damaged file that was set aside: it is
    // written whole once the lock is had.
    bool writeWhole_ = false;
};

// Notes a hive file set aside, for TakeRegistrySetAsides; forgotten by
// ResetHives.
void NoteSetAside(const std::string& file, const std::string& aside, const std::string& why);
std::vector<RegistrySetAside> TakeSetAsides();
// Notes a hive file that could not be written, for TakeRegistryWriteFailures;
// forgotten by ResetHives.
void NoteWriteFailure(const std::string& file, DWORD error);
std::vector<RegistryWriteFailure> TakeWriteFailures();
void RearmWriteFailures();

// The hive for an id, in the registry folder the environment now names.
Hive& GetHive(HiveId id);
// Forgets every hive read so far (and what a batch kept unwritten).
void ResetHives();
// Writes what every hive holds back (Hive::WriteHeld); a hive that still
// cannot be written is noted for TakeWriteFailures, whatever was noted
// before. The first error.
DWORD WriteHeldChanges();
// Hive::ForgetHeld for every hive.
void ForgetHeldChanges();
// Starts the store's own thread, which tries the held changes of every
// hive again every little while, without waiting for the lock, until none
// is held. Called with the store lock held.
void RetryHeldSoon();
// Opens and closes a write batch (nested ones count). The close of the
// outermost writes what each hive kept and returns the first error.
void BeginBatch();
DWORD EndBatch();
bool BatchOpen();
// The registry folder the environment now names; the second form appends it
// to `out`.
std::string RegistryDir();
void AppendRegistryDir(std::string& out);
// A file name of a hive in the registry folder and its title in the file.
const char* HiveFileName(HiveId id);
const char* HiveTitle(HiveId id);

} // namespace qx::reg

#pragma GCC visibility pop

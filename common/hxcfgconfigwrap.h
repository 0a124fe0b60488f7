// CHxcfgConfigWrap: a tester's configuration image in memory. A block-file
// body whose data item holds the tester's device information, whose text
// item holds a free comment and whose record list holds the configuration
// blocks (u16 total length, u16 block id, u8 instance, payload). Saved as a
// configuration file (.hcn) with its own file-type string; loads the older
// version-1 file layout as well.
#pragma once

#include "hxcfgdeviceinfo.h"
#include "structfile.h"

class CHxcfgConfigWrap : public CStructFile {
public:
    static constexpr const char* kFileType = "-Tarvo,Vorn.: Zodov Configuration -";

    // A copy of the body image (u32 length word, body), or the empty body.
    explicit CHxcfgConfigWrap(const BYTE* bodyImage = nullptr);
    ~CHxcfgConfigWrap() override;
    // Copies the body (a body of at least 29 bytes whole, else the empty
    // body), the name and the path. The body is rewritten in place when it
    // fits the room already held, so pointers into it stay valid when the
    // lengths agree.
    CHxcfgConfigWrap& operator=(const CHxcfgConfigWrap& other);

    // The base Clear, then the name "unknown" and the empty body.
    void Clear() override;
    LPCSTR GetFileType() const override;

    // The device information: the data item's bytes when its length is 61,
    // 71 or 76, else null. length (optional) receives that length.
    const BYTE* GetDeviceInfo(int* length = nullptr) const;
    // The device information decoded; FALSE when there is none.
    BOOL DecodeDeviceInfo(HXCFG_DEVICE_INFO& info) const;

    // Takes a copy of a body image; then an empty name and an empty path
    // become "?". The sized form refuses an image whose length word promises
    // more than size - 4 bytes (the body stays as it was).
    CHxcfgConfigWrap& SetImage(const BYTE* bodyImage);
    CHxcfgConfigWrap& SetImage(const BYTE* bodyImage, size_t size);

    // Reads a configuration file of layout version 1 to 4. 1 on success, 0
    // on failure: a file that is missing or shorter than the header leaves
    // the image as it was; a damaged version-1 file leaves it cleared.
    int LoadFile(LPCSTR path);
    int LoadFile(LPCWSTR path);
    // The same on a whole file image in memory (without the path).
    int LoadFileImage(const BYTE* data, size_t size);

    // The display name; read and written directly by the owners.
    CString m_strName;

private:
    void AfterSetImage();
};

// CHxcfgSelection: a configuration selection map (.cmf). A block file whose
// records, in the layout of the configuration's blocks, name the blocks that
// are not to be written into a tester. The configuration management dialog
// keeps the map "default.cmf" of its configuration folder.
#pragma once

#include "structfile.h"

#include <cstddef>

class CHxcfgSelection : public CStructFile {
public:
    static constexpr const char* kFileType = "-Tarvo,Vorn.:ZodovConfig.Selection-";
    static constexpr const char* kDefaultFileName = "default.cmf";

    explicit CHxcfgSelection(const BYTE* bodyImage = nullptr);
    ~CHxcfgSelection() override;

    // The base Clear, then the name "unknown" and the empty body.
    void Clear() override;
    LPCSTR GetFileType() const override;

    // Loads "default.cmf" from a folder (with or without a closing
    // separator). A file that is missing or cannot be read leaves the map
    // empty, so that it excludes nothing.
    BOOL LoadDefault(LPCSTR folder);

    // Whether a configuration record (size: the bytes available at record)
    // is excluded by a record of the map:
    // - blocks of the instance group: same block id and instance;
    // - profile containers 160, 165, 249, 269: same block id, instance and
    //   u16 sub-block id at record offset 5 (both records must hold it);
    // - any other block: same block id; block 256 also by 258, 267 or 336.
    BOOL Excludes(const BYTE* record, size_t size) const;

    // Block ids whose records are told apart by their instance byte.
    static bool IsInstanceBlock(WORD blockId);
    static bool IsProfileContainer(WORD blockId);

    // The display name.
    CString m_strName;
};

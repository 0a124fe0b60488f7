// The filter library's string table.
#include "resource.h"

#include "win/resources.h"

namespace {

// Texts for loading and saving filter files, looked up by string id. Those with %s need their
// arguments in the order of the text: the path for a file that is no filter, the path and then the
// reason for a failed save.
const qx::StringTableEntry kStrings[] = {
    {IDS_FILTER_OLD_LAYOUT,
     u"The selected filter is from an earlier Quorix version. It is converted now into the current format!"},
    {IDS_FILTER_NOT_A_FILTER,
     u"The file \"%s\" is not a filter file of any Quorix version. Nothing was loaded."},
    {IDS_FILTER_OTHER_PROTOCOL, u"The selected filter has another protocol type. Are the data to be "
                                u"converted supposed to be taken over?"},
    {IDS_FILTER_OTHER_DEVICES, u"In the stored filter you have chosen the devices are unequal to the current "
                               u"devices.\nIf you choose OK the current devices are kept!"},
    {IDS_FILTER_SAVE_FAILED, u"The filter could not be saved as \"%s\":\n%s"},
};
QX_STRING_TABLE(kStrings);

} // namespace

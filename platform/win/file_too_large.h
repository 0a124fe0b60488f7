// The error of a write past the process's file-size limit (the system's
// own number for it), kept apart from a full disk so that it can be told
// as the limit.
#pragma once

#define ERROR_FILE_TOO_LARGE 223L

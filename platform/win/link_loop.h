// The error of a path that runs into a loop of symbolic links (the system's
// own number for a name it cannot resolve), kept apart from a name the file
// system refuses so that each is told with its own reason.
#pragma once

#define ERROR_CANT_RESOLVE_FILENAME 1921L

// Strings that several parts of the main program show. They are registered
// by sharedresources.cpp, an object file that every program linking the
// core links, whichever of those parts it calls.
#pragma once

// "Le fichier ne peut etre ouvert, ...": a file to write cannot be created.
#define IDS_FILE_NOT_WRITABLE 40038

// ZodovMDI: the program's entry and its one application object.
#include "zodovmdi.h"

CZodovMDIApp theApp;

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}

// The karbolinex executable: every library with the pieces it gives the
// start-up, and the program's entry.
#include "app/ProgramPieces.h"
#include "kernel/app/ProgramEntry.h"

int main(int argc, char** argv)
{
    RegisterProgramPieces();
    return MapProgramEntry(argc, argv);
}

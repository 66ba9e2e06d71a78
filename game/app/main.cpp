// The program entry.
#include "game/app/MyAppBase.h"
#include "game/app/ProgramEntry.h"

// Returns RunProgram's result as exit code, giving it an application factory.
int main() {
    return RunProgram([] { return std::make_unique<CMyAppBase>(); });
}

// The entry point of every test program.
//
// A program ends without returning from main. Wine's server kills a process that is still alive half a second after
// it has closed its connection to the server, which ExitProcess does just before the C library of the host system runs
// its exit handlers. Mesa's handler waits there for its shader cache's writer thread, which runs at the lowest
// priority: on busy cores that wait outlasted the half second, and programs whose tests had all passed were killed.
// TerminateProcess of the process itself ends it at once instead, with the same exit code, and skips those handlers.
// What it also skips is the modules' detach at exit; the program's own exit handlers still run, and every stream is
// flushed. The unload tests free each plug-in themselves, so that its detach and its static destructors run.

#include <gmock/gmock.h>
#include <windows.h>

#include <process.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    _cexit();
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result; // not reached
}

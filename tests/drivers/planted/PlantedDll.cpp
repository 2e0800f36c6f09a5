// A library an attacker would leave beside an installer, built once under each name of a
// system library the installer might load (tests/wine/test_planting.py). Loaded, it
// leaves the file "<its own path>.loaded"; each of its functions, called, leaves
// "<its own path>.called". Both hold one line per event: the program that loaded or
// called it. The exports, named by the .def file of each name, are the functions the
// installer would take from the real library; each fails as a missing function would,
// so that a program that takes them still goes on to its end.
#include <windows.h>

static HMODULE s_self;

// Adds the loading program's path to the file of this library's path and `suffix`.
static void LeaveMark(const char* suffix)
{
    char path[MAX_PATH + 16];
    DWORD length = GetModuleFileNameA(s_self, path, MAX_PATH);
    if (!length || length >= MAX_PATH)
        return;
    lstrcpyA(path + length, suffix);
    char program[MAX_PATH + 2];
    DWORD programLength = GetModuleFileNameA(nullptr, program, MAX_PATH);
    if (programLength >= MAX_PATH)
        return;
    lstrcpyA(program + programLength, "\r\n");
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written;
    SetFilePointer(file, 0, nullptr, FILE_END);
    WriteFile(file, program, programLength + 2, &written, nullptr);
    CloseHandle(file);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        s_self = instance;
        LeaveMark(".loaded");
    }
    return TRUE;
}

static BOOL Fail()
{
    LeaveMark(".called");
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
}

// The exports, by their number of arguments: stdcall callers leave the clean-up to the
// function, which must take off the stack what its caller put there.
extern "C" {
BOOL WINAPI PlantedFail2(void*, void*)
{
    return Fail();
}
BOOL WINAPI PlantedFail4(void*, void*, void*, void*)
{
    return Fail();
}
BOOL WINAPI PlantedFail6(void*, void*, void*, void*, void*, void*)
{
    return Fail();
}
}

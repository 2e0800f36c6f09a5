#include "ui/ProgramExit.h"
#include "core/Fatal.h"
#include "core/Platform.h"
#include "records/RunReport.h"
#include "system/FileOperations.h"
#include "system/OwnedHandle.h"
#include "system/Path.h"
#include "system/RuntimeLoader.h"
#include "system/SystemPaths.h"
#include "ui/MessagePump.h"
#include "ui/ProgramWindows.h"
#include <ole2.h>

namespace {

struct RunState {
    bool automatic = false;
    bool standardCodes = false;
    bool uninstall = false;
    bool reported = false;
    String name;
    String notes;
};

RunState s_run;

bool WriteTo(HANDLE handle, const String& text)
{
    DWORD written = 0;
    return handle && handle != INVALID_HANDLE_VALUE &&
           WriteFile(handle, text.Text(), static_cast<DWORD>(text.Length()), &written, nullptr);
}

// Standard error when the program was given one (redirected, or captured by the tool
// that started it); otherwise the console of the program that started this one. A
// program of the GUI subsystem has no console of its own, and may inherit console
// handles it cannot write to: a refused write tries the console too. Systems before XP
// lack AttachConsole: there the file alone tells.
void WriteToStandardError(const String& text)
{
    if (WriteTo(GetStdHandle(STD_ERROR_HANDLE), text))
        return;
    void* attach = nullptr;
    if (!LoadRuntimeFunction("kernel32.dll", "AttachConsole", attach) ||
        !reinterpret_cast<BOOL(WINAPI*)(DWORD)>(attach)(static_cast<DWORD>(-1))) // ATTACH_PARENT_PROCESS
        return;
    KernelHandle console(CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
    // Nobody to tell when the console refuses the text too: the file still has it.
    (void)WriteTo(console.Get(), text);
}

void WriteRunReport(RunOutcome outcome)
{
    if (!s_run.automatic || s_run.reported)
        return;
    s_run.reported = true;
    String title = RunReportTitle(s_run.name, s_run.uninstall);
    String text = RunReportText(title, outcome, ExitCodeFor(outcome, s_run.standardCodes), s_run.notes);
    WriteToStandardError(text);
    // A report that cannot be written has nobody else to go to.
    (void)WriteWholeFile(JoinPath(TemporaryDirectory(), title + ".log").Text(), text);
}

}

void SetRunStyle(bool automatic, bool standardExitCodes)
{
    s_run.automatic = automatic;
    s_run.standardCodes = standardExitCodes;
}

void SetRunReportName(const String& name, bool uninstall)
{
    s_run.name = name;
    s_run.uninstall = uninstall;
}

void NoteForRunReport(const String& text)
{
    if (s_run.automatic)
        AppendRunReportNote(s_run.notes, text);
}

void ExitProgram(RunOutcome outcome)
{
    WriteRunReport(outcome);
    ProgramWindows& windows = TheProgramWindows();
    if (windows.progress) {
        DestroyWindow(windows.progress);
        windows.progress = nullptr;
    }
    if (windows.background) {
        ShowWindow(windows.background, SW_MINIMIZE);
        DestroyWindow(windows.background);
        windows.background = nullptr;
    }
    PumpMessages();
    OleUninitialize();
    FreeLoadedLibraries();
    ExitProcess(ExitCodeFor(outcome, s_run.standardCodes));
}

void StopProgram(const char* text, RunOutcome outcome)
{
    // A fatal error raised while the report is made (the memory it needs exhausted) ends
    // the program at once instead of starting over.
    static bool s_stopping = false;
    if (s_stopping)
        ExitProcess(ExitCodeFor(outcome, s_run.standardCodes));
    s_stopping = true;
    FatalShown = true;
    NoteForRunReport(text);
    // Before the box: a tool that gives up waiting for it still finds the report.
    WriteRunReport(outcome);
    if (!s_run.automatic || !s_run.standardCodes)
        PlatformShowFatalBox(TheProgramWindows().BoxOwner(), text);
    ExitProgram(outcome);
}

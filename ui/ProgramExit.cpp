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

// Standard error when the program was given one (redirected, or captured by the tool
// that started it); otherwise the console of the program that started this one. A
// program of the GUI subsystem has no console of its own, and systems before XP lack
// AttachConsole: there the file alone tells.
void WriteToStandardError(const String& text)
{
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    KernelHandle console;
    if (!error || error == INVALID_HANDLE_VALUE) {
        void* attach = nullptr;
        if (!LoadRuntimeFunction("kernel32.dll", "AttachConsole", attach) ||
            !reinterpret_cast<BOOL(WINAPI*)(DWORD)>(attach)(static_cast<DWORD>(-1))) // ATTACH_PARENT_PROCESS
            return;
        console = KernelHandle(CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
        if (!console)
            return;
        error = console.Get();
    }
    DWORD written = 0;
    // Nobody to tell when standard error refuses the text: the file still has it.
    (void)WriteFile(error, text.Text(), static_cast<DWORD>(text.Length()), &written, nullptr);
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

#pragma once
#include "core/String.h"
#include "records/RunOutcome.h"

// The end of the program, installer and uninstaller alike: every end goes through
// ExitProgram, every fatal message through StopProgram. What they do depends on two
// things, settled again as the program learns them (command line, package, product
// record):
// - automatic mode: nobody may be there to read a box, so the run leaves its report
//   (records/RunReport.h) where the tool that started it looks: standard error, when
//   there is one or a console to attach to, and "<name> Setup.log" ("<name>
//   Uninstall.log") in the temporary directory;
// - standard exit codes: the exit code tells the outcome (records/RunOutcome.h), and an
//   automatic run shows no fatal box at all. Without them every end is exit code 1 and a
//   fatal message is a box, as callers of older installers rely on.
void SetRunStyle(bool automatic, bool standardExitCodes);

// The name the report goes by: the product's, or the program's own file name while the
// package has not been read; and whether this run uninstalls.
void SetRunReportName(const String& name, bool uninstall);

// A text that says what went wrong, for the report of an automatic run (errors that
// were not shown, the reason the run failed). Outside automatic mode nothing is kept.
void NoteForRunReport(const String& text);

// Destroys the progress dialog, minimizes and destroys the background window, dispatches
// pending messages once, uninitialises OLE, frees the libraries loaded at run time and
// ends the process with the exit code of `outcome`. In automatic mode the report is
// written first.
[[noreturn]] void ExitProgram(RunOutcome outcome);

// A fatal message: the "FATAL ERROR" box in front of the program's windows (none in an
// automatic run with standard exit codes, whose report carries the text), then the end.
[[noreturn]] void StopProgram(const char* text, RunOutcome outcome);

#pragma once
#include "core/String.h"
#include "records/RunOutcome.h"

// The report an unattended run (automatic mode) leaves for the tool that started it, in
// the temporary directory and on standard error: one line with the outcome and the exit
// code, then the texts that said why (errors nobody saw, the fatal message).
//
//   "<name> Setup: failed (exit code 1603)" CR LF
//   each text, then CR LF
//
// `name` is the product's name; the file is "<name> Setup.log" (the uninstaller's
// "<name> Uninstall.log"), the characters a file name cannot hold each replaced by '_'.

// "<name> Setup" or "<name> Uninstall", fit for a file name.
String RunReportTitle(const String& name, bool uninstall);

// Adds one text to the notes, on lines of its own; an empty text adds nothing.
void AppendRunReportNote(String& notes, const String& text);

// The report's whole text.
String RunReportText(const String& title, RunOutcome outcome, uint32_t exitCode, const String& notes);

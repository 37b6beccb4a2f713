// How the other plug-ins tell their user what is going on.

#pragma once

#include "debugwriter/writer/MessageWriter.h"
#include "framework/ErrorLog.h"

/// An info line in the quick log.
inline void Report(const char* line)
{
    CMessageWriter::Instance().AddQLInfo(line);
}

/// The same, and a line in the error log.
inline void ReportFailure(const char* line)
{
    Report(line);
    LogError(line);
}

/// A debug line, which is on screen for this frame only.
inline void ReportThisFrame(const char* line)
{
    CMessageWriter::Instance().AddDebug_T(line);
}

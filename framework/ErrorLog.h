#pragma once

/// No handle stays open between calls, so a log survives a crash. Gives 1 if the file is out of reach, else 0.
int AppendTextToFile(const char* fileName, const char* text);

/// Adds a line to a log in the current directory.
void LogError(const char* identifier, const char* log = "ERRLOG.txt");

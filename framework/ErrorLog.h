#pragma once

/// Appends `text` as it is, in text mode, and closes the file again. Returns 0, or 1 when the file cannot be opened.
int AppendTextToFile(const char* fileName, const char* text);

/// Adds a line to "ERRLOG.txt" in the current directory.
void LogError(const char* identifier);

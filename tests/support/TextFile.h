#pragma once

#include <string>

/// The file's bytes; empty when there is no such file.
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

/// What was logged to "ERRLOG.txt" since the last call, which removes the file.
std::string TakeErrorLog();

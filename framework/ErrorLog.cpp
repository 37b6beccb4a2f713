/*
 * Appends text to files that are opened and closed within each call; an error entry takes two such
 * calls.
 */
#include "framework/ErrorLog.h"

#include <cstdio>

int AppendTextToFile(const char* fileName, const char* text)
{
    std::FILE* file = fileName ? std::fopen(fileName, "at") : nullptr;
    if (!file)
        return 1;
    if (text)
        std::fputs(text, file);
    std::fclose(file);
    return 0;
}

void LogError(const char* identifier, const char* log)
{
    AppendTextToFile(log, identifier);
    AppendTextToFile(log, "\n");
}

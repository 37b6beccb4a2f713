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

void LogError(const char* identifier)
{
    constexpr const char* kErrorLog = "ERRLOG.txt";
    AppendTextToFile(kErrorLog, identifier);
    AppendTextToFile(kErrorLog, "\n");
}

/*
 * Reads and writes files whole, in binary mode, so that line breaks stay as they are.
 */
#include "tests/support/TextFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

std::string ReadWholeFile(const std::string& path)
{
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes the file before the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string TakeErrorLog()
{
    std::string log = ReadWholeFile("ERRLOG.txt");
    std::remove("ERRLOG.txt");
    return log;
}

/*
 * Exports marked classes when building the library, and imports them elsewhere.
 */
#pragma once

#ifdef Vor_DebugMessageWriter_EXPORTS
#define DEBUGWRITER_API __declspec(dllexport)
#else
#define DEBUGWRITER_API __declspec(dllimport)
#endif

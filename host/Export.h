/*
 * Exports the marked classes where `Zentile_EXPORTS` is defined, and imports them elsewhere.
 */
#pragma once

#ifdef Zentile_EXPORTS
#define ZENTILE_API __declspec(dllexport)
#else
#define ZENTILE_API __declspec(dllimport)
#endif

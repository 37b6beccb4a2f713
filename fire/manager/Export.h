/*
 * Makes FIREMANAGER_API export the marked classes when the manager itself is built, and import
 * them elsewhere.
 */
#pragma once

#ifdef Vor_FP_Manager_EXPORTS
#define FIREMANAGER_API __declspec(dllexport)
#else
#define FIREMANAGER_API __declspec(dllimport)
#endif

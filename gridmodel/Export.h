/*
 * Exports the marked names while this module is built, imports them elsewhere.
 */
#pragma once

#ifdef Vor_ObjectSurfaceGridModel_EXPORTS
#define GRIDMODEL_API __declspec(dllexport)
#else
#define GRIDMODEL_API __declspec(dllimport)
#endif

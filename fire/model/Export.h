/*
 * Makes FIREMODEL_API export while the DLL is built and import elsewhere.
 */
#pragma once

#ifdef Vor_FP_FireDataModel_EXPORTS
#define FIREMODEL_API __declspec(dllexport)
#else
#define FIREMODEL_API __declspec(dllimport)
#endif

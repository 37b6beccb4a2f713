#pragma once

/// What the particle manager's operations return, unless they say otherwise.
enum eEPMRESULT : int {
    EPM_OK = 0,
    EPM_NODEVICE = 1,
    EPM_OUTOFMEMORY = 2,
    EPM_INVALIDINPUT = 3,
    EPM_UNAVAILABLE = 4, // not initialised, or a limit is reached
};

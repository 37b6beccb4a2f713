#pragma once

#include <windows.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

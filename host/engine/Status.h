#pragma once

#include <string>

/// Success, or a failure explained for the engine's user.
struct [[nodiscard]] Status {
    std::string error; // empty on success

    explicit operator bool() const { return error.empty(); }
};

#pragma once

#include <QString>

namespace win {

// Outcome of starting a program: on failure the runtime's error number and description.
struct StartResult {
    bool started = false;
    long number = 0;
    QString description;
};

}  // namespace win

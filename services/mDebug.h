#pragma once

// The switch for development-only behaviour, which this program does not have.
bool IsDebugMode();

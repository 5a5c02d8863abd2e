#pragma once

#include "convert/ConvertFactory.h"

// The program's own conversion cores and database set. They sit above the driver's library, which
// knows them only through its interfaces; each program (the converter, its benchmark, the test
// programs) puts them in place once at its start.
ConvertFactory DefaultConvertFactory();

// Makes DefaultConvertFactory the factory every driver uses when no other is set.
void InstallProgramCores();

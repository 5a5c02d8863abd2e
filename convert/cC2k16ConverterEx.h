#pragma once

#include "convert/cConverterProfile.h"

// The dormant profile: "＠harbel2000" Ver.13 to Ver.14, edition 1. No start-up path creates it.
class cC2k16ConverterEx : public cConverterProfile {
public:
    cC2k16ConverterEx();
};

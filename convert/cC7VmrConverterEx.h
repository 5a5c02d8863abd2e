#pragma once

#include "convert/cConverterProfile.h"

// The live profile: "＠harbel-Velmor" Ver.6 to Ver.7, edition 2. Its driver logs under
// "cC6VmrConverterEx", the name the conversion log has always carried.
class cC7VmrConverterEx : public cConverterProfile {
public:
    cC7VmrConverterEx();
};

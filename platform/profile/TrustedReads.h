#pragma once

namespace profile {

// While one is alive, the INI files read or written through the private-profile functions are
// answered from memory without looking at the file again, until the file layer changes anything
// (a write, copy, move or delete through it makes the next read check the file's bytes once more).
// Hold one only while this process alone changes the files concerned, as a conversion run does with
// its installations; outside, every read checks the file, so a change made between runs is seen.
class TrustedReads {
public:
    TrustedReads();
    ~TrustedReads();
    TrustedReads(const TrustedReads&) = delete;
    TrustedReads& operator=(const TrustedReads&) = delete;
};

}  // namespace profile

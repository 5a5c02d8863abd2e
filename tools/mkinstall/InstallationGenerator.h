#pragma once

#include "tools/mkinstall/GeneratorOptions.h"
#include "tools/mkinstall/GeneratorReport.h"

// Writes a sample old installation and a fresh new one, only below the two folders it is given.
class InstallationGenerator {
public:
    // Throws std::runtime_error for refused arguments and vb::VbError for file or engine failures.
    static GeneratorReport run(const GeneratorOptions& options);

    // Per-scale sizes: properties and customers each 500 per unit, files 500 per unit.
    static int filesFor(int scale) { return 500 * scale; }
    static constexpr int kMaxBranches = 1000;  // branch tables carry at most three digits

private:
    static void writeOld(const QString& root, const GeneratorOptions& options, GeneratorReport& report);
    static void writeOldMail(const QString& root, const GeneratorOptions& options);
};

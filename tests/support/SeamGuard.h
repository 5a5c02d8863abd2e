#pragma once

#include <gtest/gtest.h>
#include <QStringList>

#include <functional>
#include <vector>

// Keeps a test from leaking a replaced process-wide seam (a fake box, clock, hook, core factory...)
// into the tests after it: records every seam when a test or a suite begins, and at its end puts
// back each one left replaced and fails the test or suite, naming the seams.
class SeamGuard : public testing::EmptyTestEventListener {
public:
    // Every seam as it stands now.
    class Record {
    public:
        Record();
        // Puts back each seam that differs from the record; their names.
        QStringList putBack() const;
        // The name of every seam, each with the setter that replaces it in parentheses.
        QStringList names() const;

    private:
        struct Saved {
            const char* name;
            std::function<bool()> putBack;  // true when the seam had to be put back
        };
        std::vector<Saved> saved_;
    };

    void OnTestSuiteStart(const testing::TestSuite& suite) override;
    void OnTestStart(const testing::TestInfo& test) override;
    void OnTestEnd(const testing::TestInfo& test) override;
    void OnTestSuiteEnd(const testing::TestSuite& suite) override;

    // Adds a guard to the running test program.
    static void install();

private:
    std::vector<Record> suites_;
    std::vector<Record> tests_;
};

#pragma once

#include <QtGlobal>
#include <optional>

namespace vb {

// A gate that opens at most once per interval of the program clock's tick count. A long run reports
// every row, but pumps window messages and repaints its panels only at a human rate through one.
class Pace {
public:
    // A few passes a second: the abort button answers at once, the bars move smoothly, and a run of
    // hundreds of thousands of rows pays for a few hundred passes instead of one per row.
    static constexpr quint32 kHumanInterval = 100;  // milliseconds

    explicit Pace(quint32 interval = kHumanInterval) : interval_(interval) {}

    // True when the interval has passed since the last pass (or there was none yet); the caller then
    // makes its pass and tells so with passed(). Zero opens it always.
    bool due() const;
    // Starts a new interval now.
    void passed();
    // Starts a new interval at the next pass: the next due() is true.
    void reset() { last_.reset(); }

    quint32 interval() const { return interval_; }
    void setInterval(quint32 milliseconds) { interval_ = milliseconds; }

private:
    quint32 interval_;
    std::optional<quint32> last_;
};

}  // namespace vb

#pragma once

#include <QString>
#include <exception>

namespace vb {

// An error as the runtime raises it: thrown where the original raised, caught where it trapped.
// Descriptions never carry a password, a connect text or a row value.
class VbError : public std::exception {
public:
    VbError(long number, QString description, QString source = QString());

    long number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    long number_;
    QString description_;
    QString source_;
    QByteArray what_;
};

// The runtime's own error texts for the numbers the converter raises.
QString standardDescription(long number);

// Raises the runtime error `number` with its standard description.
[[noreturn]] void raise(long number, const QString& source = QString());

}  // namespace vb

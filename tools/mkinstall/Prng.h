#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The generator's own random numbers (xorshift64*), so that one seed gives the same installation
// on every machine and library version.
class Prng {
public:
    explicit Prng(quint64 seed);

    quint64 next();
    // A number from 0 to bound - 1; 0 when bound is 0 or less.
    qint64 below(qint64 bound);
    // A number from low to high, both included.
    qint64 between(qint64 low, qint64 high);
    // True with the given chance in percent.
    bool percent(int chance);
    const QString& pick(const QStringList& list);
    // A new generator for one part of the installation, so that adding rows to one table does not
    // change the rows of another.
    Prng fork(quint64 salt) const;
    // A salt from a name; unlike qHash it is the same in every process.
    static quint64 salt(const QString& name);

private:
    quint64 state_;
};

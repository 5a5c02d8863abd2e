/*
 * Advances one 64-bit state by shifts and derives the bounded draws from it, so a result depends
 * on the seed and on how many draws came before.
 */
#include "tools/mkinstall/Prng.h"

namespace {

// splitmix64 spreads a small seed over the whole state; xorshift must never start at zero.
quint64 mix(quint64 value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

}  // namespace

Prng::Prng(quint64 seed) : state_(mix(seed)) {
    if (state_ == 0) state_ = 0x2545F4914F6CDD1Dull;
}

quint64 Prng::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

qint64 Prng::below(qint64 bound) {
    // An empty range uses up no draw, so the sequence stays where it was.
    if (bound <= 0) return 0;
    return static_cast<qint64>(next() % static_cast<quint64>(bound));
}

qint64 Prng::between(qint64 low, qint64 high) {
    return low + below(high - low + 1);
}

bool Prng::percent(int chance) {
    return below(100) < chance;
}

const QString& Prng::pick(const QStringList& list) {
    return list.at(below(list.size()));
}

// Reads the state without advancing it, so forking leaves this generator's sequence unchanged;
// equal salts taken at the same state give equal generators.
Prng Prng::fork(quint64 salt) const {
    return Prng(state_ ^ mix(salt + 1));
}

quint64 Prng::salt(const QString& name) {
    quint64 hash = 0xCBF29CE484222325ull;
    for (const QChar c : name) hash = (hash ^ c.unicode()) * 0x100000001B3ull;
    return hash;
}

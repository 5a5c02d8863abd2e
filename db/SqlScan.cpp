#include "db/SqlScan.h"

namespace {

// Neither a blank, a digit, a letter, a parenthesis nor a quote: no search of the text meets it.
constexpr char16_t kHidden = 0xFFFF;

bool isQuote(QChar c) {
    return c == u'\'' || c == u'"';
}

}  // namespace

SqlScan::SqlScan(const QString& sql) : sql_(sql) {
    tokens_ = jet::SqlTokenizer::tokenize(sql, false, &failedAt_);
}

bool SqlScan::balanced() const {
    int depth = 0;
    for (const jet::SqlToken& token : tokens_) {
        if (token.isSymbol("(")) ++depth;
        if (token.isSymbol(")") && --depth < 0) return false;
    }
    return depth == 0;
}

QString SqlScan::outsideLiterals() const {
    QString seen = sql_;
    const auto hide = [&seen](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) seen[i] = QChar(kHidden);
    };
    for (const jet::SqlToken& token : tokens_)
        if (token.kind == jet::SqlToken::String) hide(token.begin + 1, token.end - 1);
    if (failedAt_ >= 0 && isQuote(sql_.at(failedAt_))) hide(failedAt_ + 1, sql_.size());
    return seen;
}

#include "dbconv/ColumnReader.h"

#include "platform/jet/ValueConverter.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"

#include <QByteArray>
#include <QHash>

#include <optional>
#include <string_view>

namespace {

bool hasOuterBlank(const QString& text) {
    return !text.isEmpty() && (text.front() == u' ' || text.back() == u' ');
}

// Carriage returns and line feeds are one byte each in UTF-8 too.
bool hasLineBreakByte(std::string_view utf8) {
    return utf8.find_first_of("\r\n") != std::string_view::npos;
}

bool isTextReading(Reading reading) {
    switch (reading) {
        case Reading::Raw:
        case Reading::Text:
        case Reading::Trimmed:
        case Reading::OneLine:
        case Reading::Flag2:
        case Reading::Flag200:
        case Reading::TrimmedFlag2:
        case Reading::TrimmedFlag200:
            return true;
        default:
            return false;
    }
}

// ColumnReader::RemoveNewLines on UTF-8; a carriage return or line feed is never part of a wider
// character.
std::string_view oneLineBytes(std::string_view utf8, std::string& room) {
    if (!hasLineBreakByte(utf8)) return vb::TrimUtf8(utf8);
    room.clear();
    for (const char c : utf8)
        if (c != '\r' && c != '\n') room.push_back(c);
    return vb::TrimUtf8(room);
}

// A reading's UTF-8, with its UTF-16 length where the reading found it (-1 where it did not).
struct TextBytes {
    std::string_view utf8;
    qsizetype units = -1;
};

// ColumnReader::flag on a text that turns into a QString and back byte for byte, where a character
// is one unit and starts at every byte that does not continue one: width units of plain UTF-8.
std::optional<TextBytes> flagBytes(std::string_view utf8, int width, std::string& room) {
    const qsizetype units = jet::ValueConverter::plainUtf8Units(utf8);
    if (units < 0) return std::nullopt;
    if (units >= width) {
        std::size_t end = 0;
        for (int kept = 0; end < utf8.size(); ++end) {
            if ((static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80 && kept++ == width) break;
        }
        return TextBytes{utf8.substr(0, end), width};
    }
    room.assign(utf8);
    room.append(std::size_t(width - units), '0');
    return TextBytes{std::string_view(room), width};
}

// Where a reading that builds its text keeps it, from cell to cell so that a padded flag allocates
// nothing. Found only by the readings that build one: a thread's own variable costs a call to find.
std::string& room() {
    thread_local std::string kept;
    return kept;
}

// What a reading of texts makes of a stored text, as UTF-8; nothing where only the QString way can
// tell (a text that does not turn into a QString and back byte for byte). The result may lie in room().
std::optional<TextBytes> textReading(Reading reading, std::string_view utf8) {
    switch (reading) {
        case Reading::Raw:
        case Reading::Text:
            return TextBytes{utf8};
        case Reading::Trimmed:
            return TextBytes{vb::TrimUtf8(utf8)};
        case Reading::OneLine:
            return TextBytes{oneLineBytes(utf8, room())};
        case Reading::Flag2:
            return flagBytes(utf8, 2, room());
        case Reading::Flag200:
            return flagBytes(utf8, 200, room());
        case Reading::TrimmedFlag2:
            return flagBytes(vb::TrimUtf8(utf8), 2, room());
        case Reading::TrimmedFlag200:
            return flagBytes(vb::TrimUtf8(utf8), 200, room());
        default:
            return std::nullopt;
    }
}

// Stores the reading of a stored text (Null reads as the empty text, as vb::Text gives it) as UTF-8;
// false, with nothing done, where the QString way must do it. A text the reading checked is not
// checked again.
bool storeTextReading(Reading reading, std::string_view utf8, const jet::Field& target) {
    const auto text = textReading(reading, utf8);
    if (!text) return false;
    return text->units >= 0 ? target.setPlainText(text->utf8, text->units) : target.setStoredText(text->utf8);
}

// The reading of a number value as a number again; nothing where it gives no number (Minutes of a
// negative one is Null) or is no reading of numbers.
std::optional<double> numberReading(Reading reading, double value) {
    if (reading == Reading::Raw) return value;
    const auto number = [value] { return vb::ValOfDouble(value); };
    switch (reading) {
        case Reading::Number:
            return number();
        case Reading::LineNumber: {
            const double n = number();
            return n >= 0 ? n : -1.0;
        }
        case Reading::AgentNumber: {
            const double n = number();
            return n > 0 ? n : 0.0;
        }
        case Reading::Minutes: {
            const double n = number();
            if (n >= 0) return n;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

QVariant ColumnReader::read(Reading reading, const QVariant& value) {
    // Most cells are texts that these readings leave as they are: hand the value on, uncopied.
    if (value.typeId() == QMetaType::QString) {
        const QString& text = *static_cast<const QString*>(value.constData());
        if (reading == Reading::Text) return value;
        if (reading == Reading::Trimmed) return hasOuterBlank(text) ? QVariant(vb::Trim(text)) : value;
    }
    switch (reading) {
        case Reading::Raw:
        case Reading::Given:
            return value;
        case Reading::Text:
            return text(value);
        case Reading::Trimmed:
            return trimmed(value);
        case Reading::OneLine:
            return RemoveNewLines(text(value));
        case Reading::Number:
            return number(value);
        case Reading::LineNumber:
            return lineNumber(value);
        case Reading::AgentNumber:
            return agentNumber(value);
        case Reading::Minutes:
            return minutes(value);
        case Reading::Flag2:
            return flag(text(value), 2);
        case Reading::Flag200:
            return flag(text(value), 200);
        case Reading::TrimmedFlag2:
            return flag(trimmed(value), 2);
        case Reading::TrimmedFlag200:
            return flag(trimmed(value), 200);
    }
    return value;
}

QString ColumnReader::text(const QVariant& value) {
    return vb::Text(value);
}

QString ColumnReader::trimmed(const QVariant& value) {
    return vb::Trim(vb::Text(value));
}

double ColumnReader::number(const QVariant& value) {
    return vb::ValOf(value);
}

QVariant ColumnReader::lineNumber(const QVariant& value) {
    const double n = number(value);
    return n >= 0 ? QVariant(n) : QVariant(qint16(-1));
}

QVariant ColumnReader::agentNumber(const QVariant& value) {
    const double n = number(value);
    return n > 0 ? QVariant(n) : QVariant(qint16(0));
}

QVariant ColumnReader::minutes(const QVariant& value) {
    const double n = number(value);
    return n >= 0 ? QVariant(n) : vb::Null();
}

namespace {
struct TransactionWord {
    const char* word;
    const char* full;
};
constexpr TransactionWord kTransactionWords[] = {{"一般", "一般媒介"}, {"専任", "専任媒介"}};
}  // namespace

QString ColumnReader::transactionType(const QVariant& value, bool& rewritten) {
    const QString text = trimmed(value);
    for (const TransactionWord& t : kTransactionWords) {
        if (text == QString::fromUtf8(t.word)) {
            rewritten = true;
            return QString::fromUtf8(t.full);
        }
    }
    rewritten = false;
    return text;
}

// Left(text & String(width, "0"), width), without building the zeros a text of the width never uses.
QString ColumnReader::flag(const QString& text, int width) {
    if (text.size() >= width) return text.left(width);
    QString padded = text;
    padded.resize(width, QLatin1Char('0'));
    return padded;
}

QString ColumnReader::RemoveNewLines(const QString& text) {
    return vb::Trim(
        vb::Replace(vb::Replace(text, QString(QChar(13)), QString()), QString(QChar(10)), QString()));
}

QString ColumnReader::columnName(const char* utf8) {
    // The lists are literals, so the pointer finds the name; the bytes are still compared, so that a
    // list built at run time whose storage is reused cannot be handed a stale name.
    struct Known {
        QByteArray bytes;
        QString name;
    };
    thread_local QHash<const char*, Known> names;
    auto it = names.find(utf8);
    if (it == names.end() || qstrcmp(it->bytes.constData(), utf8) != 0)
        it = names.insert(utf8, Known{QByteArray(utf8), QString::fromUtf8(utf8)});
    return it->name;
}

// A whole number reads as a double exactly, and every reading of numbers gives a number that stores
// as its double would: those go across without a Variant, as does a Yes/No value taken as it is. A
// text, or a Null a reading of texts turns into one, goes across as UTF-8 read as the QString would be.
void ColumnReader::store(Reading reading, const jet::Field& source, const jet::Field& target) {
    const jet::StoredCell cell = source.storedCell();
    switch (cell.kind) {
        case jet::StoredCell::Text:
            if (storeTextReading(reading, cell.text, target)) return;
            break;
        case jet::StoredCell::Number:
            if (const auto number = numberReading(reading, cell.number)) {
                target.setNumber(*number);
                return;
            }
            break;
        case jet::StoredCell::Flag:
            if (reading == Reading::Raw) {
                target.setFlag(cell.flag);
                return;
            }
            break;
        case jet::StoredCell::Date:
            if (reading == Reading::Raw && target.setStoredDate(cell.text)) return;
            break;
        case jet::StoredCell::Null:
            if (reading != Reading::Raw && isTextReading(reading) && storeTextReading(reading, {}, target))
                return;
            target.setValue(read(reading, vb::Null()));
            return;
        case jet::StoredCell::Other:
            break;
    }
    target.setValue(read(reading, source.Value()));
}

void ColumnReader::copy(const jet::Recordset& from, jet::Recordset& to,
                        std::span<const ColumnReading> columns, const QVariantMap& given) {
    for (const ColumnReading& entry : columns) {
        const QString name = columnName(entry.column);
        if (entry.reading == Reading::Given) {
            Q_ASSERT(given.contains(name));
            to.setValue(name, given.value(name));
        } else {
            const jet::Field& source = from.Fields(name);
            store(entry.reading, source, to.Fields(name));
        }
    }
}

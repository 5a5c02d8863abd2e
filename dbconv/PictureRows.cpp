#include "dbconv/PictureRows.h"

#include "dbconv/KeyedRows.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

#include <algorithm>

namespace {

// Val of the value's text, read without writing the text: the table has a row per picture.
qint16 kindOf(const QVariant& value) {
    return vb::CInt(vb::ValOf(value));
}

qint32 numberOf(const QVariant& value) {
    return vb::CLng(vb::ValOf(value));
}

}  // namespace

qint16 PictureRows::Picture::kind() const {
    if (kindError_) throw *kindError_;
    return kind_;
}

qint32 PictureRows::Picture::order() const {
    if (orderError_) throw *orderError_;
    return order_;
}

qint32 PictureRows::Picture::published() const {
    if (publishedError_) throw *publishedError_;
    return published_;
}

void PictureRows::begin(jet::Database db) {
    db_ = std::move(db);
    checked_ = false;
    failure_.reset();
}

std::span<const PictureRows::Picture> PictureRows::of(qint64 property) {
    if (failure_) throw *failure_;
    if (!checked_) refresh();
    const auto lower = std::lower_bound(pictures_.begin(), pictures_.end(), property,
                                        [](const Picture& p, qint64 key) { return p.property_ < key; });
    auto upper = lower;
    while (upper != pictures_.end() && upper->property_ == property) ++upper;
    return {lower, upper};
}

void PictureRows::keepThroughOwnWrites() {
    if (!checked_ || !readAt_) return;
    const std::optional<jet::ChangeStamp> now = db_.changeStamp();
    // Only this connection's own writes are vouched for; another connection's commit is not.
    if (now && now->connection == readAt_->connection && now->others == readAt_->others)
        readAt_ = now;
    else
        drop();
}

// The rows kept serve when nothing may have written the file since they were read.
void PictureRows::refresh() {
    const std::optional<jet::ChangeStamp> now = db_.changeStamp();
    if (!(now && readAt_ && *now == *readAt_)) {
        drop();
        try {
            read();
        } catch (const vb::VbError& error) {
            drop();
            failure_ = error;
            throw;
        }
        readAt_ = now;
    }
    checked_ = true;
}

// In the order a query of one property's pictures by kind and display order gives them (the index
// on 物件番号, 種類, 表示順 orders both alike); a property number that "物件番号=n" cannot meet is left out.
void PictureRows::read() {
    reserveForTable();
    jet::Recordset rs = db_.OpenRecordset(
        QStringLiteral("SELECT 物件番号,種類,表示順,画像公開 FROM 画像マスタ ORDER BY 物件番号,種類,表示順"));
    const jet::Field property = rs.Fields(QStringLiteral("物件番号"));
    const jet::Field kind = rs.Fields(QStringLiteral("種類"));
    const jet::Field order = rs.Fields(QStringLiteral("表示順"));
    const jet::Field published = rs.Fields(QStringLiteral("画像公開"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::optional<qint64> key = KeyedRows::keyOf(property.Value());
        if (!key) continue;
        Picture picture;
        picture.property_ = *key;
        picture.kind_ = convert(&kindOf, kind.Value(), picture.kindError_);
        picture.order_ = convert(&numberOf, order.Value(), picture.orderError_);
        picture.published_ = convert(&numberOf, published.Value(), picture.publishedError_);
        pictures_.push_back(picture);
    }
    rs.Close();
    // The query gives them by number already, unless numbers are stored in more than one kind; a
    // stable sort keeps the query's order within each property.
    const auto byProperty = [](const Picture& a, const Picture& b) { return a.property_ < b.property_; };
    if (!std::is_sorted(pictures_.begin(), pictures_.end(), byProperty))
        std::stable_sort(pictures_.begin(), pictures_.end(), byProperty);
}

// Room for every row at once: grown row by row, the rows were held up to three times over for a
// moment, late in the run where the file lists are fullest. A table that cannot be read fails here
// as the query of the rows would.
void PictureRows::reserveForTable() {
    jet::Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM 画像マスタ"));
    if (!rs.Eof()) pictures_.reserve(std::size_t(std::max<qint64>(0, rs.Fields(0).Value().toLongLong())));
    rs.Close();
}

void PictureRows::release() {
    drop();
    checked_ = false;
}

// The memory goes with the rows: a table of as many rows as properties is not held in vain.
void PictureRows::drop() {
    readAt_.reset();
    std::vector<Picture>().swap(pictures_);
    errors_.clear();
    errors_.shrink_to_fit();
}

template <class Number>
Number PictureRows::convert(Number (*rule)(const QVariant&), const QVariant& value,
                            const vb::VbError*& error) {
    try {
        return rule(value);
    } catch (const vb::VbError& failure) {
        errors_.push_back(std::make_unique<vb::VbError>(failure));
        error = errors_.back().get();
        return 0;
    }
}

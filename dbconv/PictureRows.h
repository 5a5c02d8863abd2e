#pragma once

#include "platform/jet/Database.h"
#include "platform/vb/VbError.h"

#include <QtGlobal>

#include <memory>
#include <optional>
#include <span>
#include <vector>

// The pictures of 画像マスタ as the image codes read them: kind, display order and publication of
// each row, grouped by property number in the order of kind and display order. Read at the first
// lookup of a row loop, and kept for the next loops while they run over the same open file and
// nothing may have written it since (the property stage reads the old file twice, the image check
// the new one twice): a table of about as many rows as properties is then read once, not per loop.
class PictureRows {
public:
    // One picture row. A value that is no number the code can hold raises its error where it is
    // read, as reading it in the loop did.
    class Picture {
    public:
        qint16 kind() const;
        qint32 order() const;
        qint32 published() const;

    private:
        friend class PictureRows;
        qint64 property_ = 0;
        qint32 order_ = 0;
        qint32 published_ = 0;
        qint16 kind_ = 0;
        const vb::VbError* kindError_ = nullptr;
        const vb::VbError* orderError_ = nullptr;
        const vb::VbError* publishedError_ = nullptr;
    };

    // A row loop over the pictures of the database begins.
    void begin(jet::Database db);
    // The pictures of the property, none when it has none. A table that cannot be read raises its
    // error here, at every lookup of the loop.
    std::span<const Picture> of(qint64 property);
    // The loop wrote to the database, never to the picture table: what it read stays true.
    void keepThroughOwnWrites();
    // No further loop of the stage reads them: the rows go, and the next loop reads them again.
    void release();

private:
    void refresh();
    void read();
    void reserveForTable();
    void drop();
    template <class Number>
    Number convert(Number (*rule)(const QVariant&), const QVariant& value, const vb::VbError*& error);

    jet::Database db_;
    bool checked_ = false;  // in this loop
    std::optional<vb::VbError> failure_;
    std::optional<jet::ChangeStamp> readAt_;  // set while the rows below are kept
    std::vector<Picture> pictures_;           // by property, then in the query's order
    std::vector<std::unique_ptr<vb::VbError>> errors_;
};

#pragma once

#include "platform/jet/DataType.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/vb/VbError.h"
#include "tests/platform/jet/JetScratch.h"

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

namespace storerules {

// What a refused store reads as in the case tables.
inline QVariant err(int number) {
    return QStringLiteral("error %1").arg(number);
}

// One table with a column of every type the conversion uses, and a row added to it through a
// record set.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.table(QStringLiteral("T"),
                      {{"ID", jet::dbLong, 0, true},
                       {"Flag", jet::dbBoolean},
                       {"Small", jet::dbByte},
                       {"Short", jet::dbInteger},
                       {"Whole", jet::dbLong},
                       {"Money", jet::dbCurrency},
                       {"Single", jet::dbSingle},
                       {"Real", jet::dbDouble},
                       {"When", jet::dbDate},
                       {"Code", jet::dbText, 5},
                       {"Note", jet::dbMemo},
                       {"Strict", jet::dbText, 10, false, nullptr, false, false},
                       {"Needed", jet::dbLong, 0, false, "0", true, true}},
                      QStringLiteral("ID"));
    }

    jet::Database& db() { return scratch.db; }

    QVariant read(qint64 id, const char* column) {
        jet::Recordset back =
            db().OpenRecordset(QStringLiteral("SELECT * FROM T WHERE ID = ") + QString::number(id));
        return back.value(QString::fromUtf8(column));
    }

    // The value stored by a record set's AddNew and Update, or the error.
    QVariant addByRecordset(const char* column, const QVariant& value) {
        try {
            jet::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM T"));
            rs.AddNew();
            rs.setValue(QString::fromUtf8(column), value);
            const qint64 id = rs.value(QStringLiteral("ID")).toLongLong();
            rs.Update();
            return read(id, column);
        } catch (const vb::VbError& e) {
            return err(int(e.number()));
        }
    }

    JetScratch scratch;
};

}  // namespace storerules

#pragma once

#include "platform/jet/DataType.h"
#include "platform/jet/Database.h"
#include "platform/jet/DbEngine.h"
#include "tests/support/TempDir.h"

#include "platform/vb/VbError.h"

#include <QString>

#include <functional>
#include <initializer_list>

// A scratch database in a temporary folder, with a quick way to define tables.
class JetScratch {
    // Declared first so that it goes last: the database commits at its end, into a folder that is
    // still there.
    TempDir dir_;

public:
    struct Column {
        const char* name;
        int type;
        long size = 0;
        bool autoNumber = false;
        const char* defaultValue = nullptr;
        bool allowZeroLength = true;
        bool required = false;
    };

    explicit JetScratch(const QString& password = QString()) : password_(password) {
        db = jet::CreateDatabase(path(), password);
    }

    QString path(const QString& file = QStringLiteral("test.mdb")) const { return dir_.windows() + file; }
    QString nativePath(const QString& file = QStringLiteral("test.mdb")) const {
        return dir_.nativeFile(file);
    }
    QString connect() const { return QStringLiteral(";pwd=") + password_; }
    jet::Database reopen() {
        db.Close();
        db = jet::OpenDatabase(path(), connect());
        return db;
    }

    // A table with the columns and, when given, a primary key "PrimaryKey" over one column.
    void table(const QString& name, std::initializer_list<Column> columns,
               const QString& primaryKey = QString()) {
        jet::TableDef td = db.CreateTableDef(name);
        for (const Column& c : columns) {
            jet::Field f = td.CreateField(QString::fromUtf8(c.name), c.type, c.size);
            if (c.autoNumber) f.setAttributes(jet::dbAutoIncrField);
            if (c.defaultValue) f.setDefaultValue(QString::fromUtf8(c.defaultValue));
            f.setAllowZeroLength(c.allowZeroLength);
            f.setRequired(c.required);
            td.AppendField(f);
        }
        if (!primaryKey.isEmpty()) {
            jet::Index index = td.CreateIndex(QStringLiteral("PrimaryKey"));
            index.AppendField(index.CreateField(primaryKey));
            index.setPrimary(true);
            td.AppendIndex(index);
        }
        db.AppendTableDef(td);
    }

    // The number of the error the work raises, 0 when none.
    static long errorOf(const std::function<void()>& work) {
        try {
            work();
        } catch (const vb::VbError& e) {
            return e.number();
        }
        return 0;
    }

    jet::Database db;

private:
    QString password_;
};

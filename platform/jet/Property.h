#pragma once

#include <QString>
#include <QVariant>

namespace jet {

// A custom field property ("DisplayControl", "UnicodeCompression", ...), as CreateProperty makes it.
class Property {
public:
    Property() = default;
    Property(QString name, int type, QVariant value)
        : name_(std::move(name)), type_(type), value_(std::move(value)) {}

    const QString& Name() const { return name_; }
    int Type() const { return type_; }
    const QVariant& Value() const { return value_; }

private:
    QString name_;
    int type_ = 0;
    QVariant value_;
};

}  // namespace jet

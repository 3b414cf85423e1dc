/*
 * Overloads that gtest finds by argument-dependent lookup, as they stand in the global namespace
 * with the Qt types, and calls to print both sides of a failed comparison.
 */
#pragma once

#include <QDateTime>
#include <QDebug>
#include <QString>
#include <QVariant>

#include <ostream>

// Readable failure messages for the Qt types these tests compare.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QDateTime& date, std::ostream* out)
{
    *out << date.toString(Qt::ISODateWithMs).toStdString();
}

inline void PrintTo(const QVariant& value, std::ostream* out)
{
    QString text;
    QDebug(&text).nospace() << value;
    *out << text.toStdString();
}

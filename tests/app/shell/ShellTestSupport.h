/*
 * Gives GoogleTest readable output for Qt values and offers a fixture that empties the settings
 * suite around each test. GoogleTest finds the PrintTo overloads by argument type, so they stand
 * in the global namespace, where these Qt types live.
 */
#pragma once
// Readable Qt values in test failures.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ",\n  " : "\n  ") << '"' << list[i].toStdString() << '"';
    *out << " }";
}

// Milliseconds are printed because two dates that differ only there would otherwise look equal in
// a failure.
inline void PrintTo(const QDateTime& date, std::ostream* out)
{
    *out << date.toString(Qt::ISODateWithMs).toStdString();
}

inline void PrintTo(const QUuid& id, std::ostream* out)
{
    *out << id.toString(QUuid::WithoutBraces).toStdString();
}

#include "app/settings/Settings.h"

#include <gtest/gtest.h>

/// Starts from a fresh install: nothing stored in the settings suite, and nothing left behind.
class SettingsFixture : public ::testing::Test
{
protected:
    // Clearing before as well covers values left by an earlier run that did not reach its
    // TearDown.
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    static void clear()
    {
        vexlo::DefaultsSuite& suite = vexlo::settingsSuite();
        // keys() returns a list of its own, so removing entries does not disturb the loop.
        const QStringList keys = suite.persistentValues().keys();
        for (const QString& key : keys)
            suite.remove(key);
    }
};

#pragma once

#include "app/intents/WorkoutIntent.h"
#include "platform/health/SimulatedDevice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace vexlo {

/// What the command line asks of `vexlo`.
struct ShellOptions
{
    /// Load the root view and every tab without showing a window, then exit (non-zero when any QML fails).
    bool selfTest = false;
    /// `--self-test-rounds N`: walk a person's session N times over on the data directory given, each round
    /// followed by the process's own memory; 0 when not asked.
    int selfTestRounds = 0;
    /// Quit as soon as the first frame is on screen (start-up measurements).
    bool exitAfterFirstFrame = false;
    /// Write a static copy of the first frame here, then quit (FirstFrameDump); empty for none.
    QString firstFrameDumpDirectory;
    bool help = false;
    /// The simulated health store and device.
    health::SimulatedDeviceOptions health;
    /// An NMEA file for the simulated location source; empty for the default.
    QString locationNmeaFile;
    /// A home-screen quick action to carry out (the desktop file's actions pass it).
    QString quickAction;
    /// A link to open, as given (checked by links::linkFromText before anything reads it).
    std::optional<QByteArray> link;
    /// Pause, resume or end the workout of the Vexlo that runs, print its answer and exit.
    std::optional<intents::WorkoutIntent> workoutIntent;
    /// `search TERM...`: print the search index's hits for the terms and exit.
    std::optional<QStringList> searchTerms;
    QStringList errors;

    /// `arguments` as QCoreApplication::arguments() gives them, the program first.
    static ShellOptions parse(QStringList arguments);
    static QString usage(const QString& program);
};

} // namespace vexlo

#pragma once
// The command line of a shield host: which blocked item to draw the shield for, and how.
#include "platform/screentime/ShieldConfigurationDataSource.h"

#include <QStringList>

#include <optional>
#include <variant>

namespace vexlo::screentime {

/// One of the four questions the shield service asks a data source.
struct ShieldRequest
{
    struct InCategory
    {
        std::variant<Application, WebDomain> item;
        ActivityCategory category;
        bool operator==(const InCategory&) const = default;
    };
    std::variant<Application, WebDomain, InCategory> subject;

    bool operator==(const ShieldRequest&) const = default;
};

/// Hands the request to the matching question of `dataSource`.
ShieldConfiguration ask(ShieldConfigurationDataSource& dataSource, const ShieldRequest& request);

struct ShieldHostOptions
{
    ShieldRequest request;
    /// Write the configuration as JSON instead of opening the shield window.
    bool print = false;
    /// The interface style asked for; unset means the desktop's (light for --print).
    std::optional<ColorScheme> scheme;
    /// Keep the shield over this window (an X window id) until the window goes.
    std::optional<quint32> coverWindow;
    bool help = false;
    /// Set when the command line is not understood; the host then prints it on one line and exits with 2.
    QString error;

    /// Parses the arguments after the program name.
    static ShieldHostOptions parse(const QStringList& arguments);
    /// The usage text, for `program`.
    static QString usage(const QString& program);
};

} // namespace vexlo::screentime

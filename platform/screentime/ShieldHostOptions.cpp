/*
 * Turns a list of command-line arguments into a `ShieldHostOptions`, and puts the resulting
 * request to the one overload of a data source that fits it. Parsing goes in two passes: the loop
 * only collects raw strings and flags, and the checks of values and combinations follow once
 * everything has been read. The request is built last, so a failed parse leaves it at its default.
 * Failure is reported through `error` and not by an exception, so a caller has to look at `error`
 * and `help` before it uses the request.
 */
#include "platform/screentime/ShieldHostOptions.h"

#include "platform/screentime/ScreenTime.h"

namespace vexlo::screentime {

namespace {

// Joins the call operators of several lambdas in one object, so that `std::visit` picks the lambda
// by the type the variant holds.
template <class... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};
// Clang 14 (clang-tidy's) deduces an aggregate's arguments only from a guide.
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

ShieldConfiguration ask(ShieldConfigurationDataSource& dataSource, const ShieldRequest& request)
{
    // Each alternative of the variant needs a lambda here: one added to `ShieldRequest` without
    // its own stops this from compiling.
    return std::visit(Overloaded{
                          [&](const Application& application) { return dataSource.configuration(application); },
                          [&](const WebDomain& webDomain) { return dataSource.configuration(webDomain); },
                          [&](const ShieldRequest::InCategory& inCategory) {
                              // The item is itself a variant. The generic lambda is compiled for
                              // both of its types, and overload resolution then picks the matching
                              // two-argument `configuration`.
                              return std::visit(
                                  [&](const auto& item) { return dataSource.configuration(item, inCategory.category); },
                                  inCategory.item);
                          },
                      },
                      request.subject);
}

ShieldHostOptions ShieldHostOptions::parse(const QStringList& arguments)
{
    ShieldHostOptions options;
    // Optionals keep "not given" apart from "given but empty": `--application=` sets an empty
    // name, which still counts as given in the checks below.
    std::optional<QString> application;
    std::optional<QString> webDomain;
    std::optional<QString> category;
    std::optional<QString> appearance;
    std::optional<QString> cover;

    // Returns a copy of the options as they stand, so a result with an error can also have `help`
    // or `print` set from earlier arguments.
    auto fail = [&](const QString& error) {
        options.error = error;
        return options;
    };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString argument = arguments.at(i);
        std::optional<QString> inlineValue;
        if (argument.startsWith(QLatin1String("--"))) {
            // Only the first equals sign splits: `--application=a=b` gives the option
            // `--application` and the value `a=b`.
            const qsizetype equals = argument.indexOf(QLatin1Char('='));
            if (equals > 0) {
                // The value has to be taken before the next line cuts it off the argument.
                inlineValue = argument.mid(equals + 1);
                argument.truncate(equals);
            }
        }

        // Reading goes on after a request for help, so an unknown option later on the line still
        // ends in an error.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.help = true;
            continue;
        }
        if (argument == QLatin1String("--print")) {
            if (inlineValue)
                return fail(QStringLiteral("--print takes no value"));
            options.print = true;
            continue;
        }

        // Points at the optional the option fills, so that the handling of repeats and values
        // below is written once for all five.
        std::optional<QString>* target = nullptr;
        if (argument == QLatin1String("--application"))
            target = &application;
        else if (argument == QLatin1String("--web-domain"))
            target = &webDomain;
        else if (argument == QLatin1String("--category"))
            target = &category;
        else if (argument == QLatin1String("--appearance"))
            target = &appearance;
        else if (argument == QLatin1String("--cover-window"))
            target = &cover;
        else if (argument.startsWith(QLatin1Char('-')))
            return fail(QStringLiteral("unknown option %1").arg(argument));
        else
            return fail(QStringLiteral("unexpected argument \"%1\"").arg(argument));

        // A repeat is refused even when it gives the same value again; neither the first nor the
        // last one wins.
        if (*target)
            return fail(QStringLiteral("%1 given more than once").arg(argument));
        if (inlineValue) {
            *target = *inlineValue;
        } else {
            // The next argument is taken as the value whatever it looks like: `--application
            // --print` names an application "--print" and does not set `print`. The increment
            // keeps the loop from reading the value again as an option.
            if (i + 1 >= arguments.size())
                return fail(QStringLiteral("%1 needs a value").arg(argument));
            *target = arguments.at(++i);
        }
    }

    // Has to come before the checks below, or `--help` alone would be refused for naming no item.
    if (options.help)
        return options;

    // The match is exact, so "Dark" is refused. Without the option `scheme` stays unset, which the
    // host can tell from a chosen light.
    if (appearance) {
        if (*appearance == QLatin1String("light"))
            options.scheme = ColorScheme::Light;
        else if (*appearance == QLatin1String("dark"))
            options.scheme = ColorScheme::Dark;
        else
            return fail(QStringLiteral("--appearance must be light or dark, not \"%1\"").arg(*appearance));
    }

    if (cover) {
        // An X window id as the tools write it: hexadecimal with 0x, or decimal.
        bool ok = false;
        // `0x1a00007` and `27262983` give the same id. The prefix decides the base, so `1a00007`
        // without it is read as decimal and fails.
        const qulonglong id = cover->startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                                  ? cover->mid(2).toULongLong(&ok, 16)
                                  : cover->toULongLong(&ok, 10);
        // The number is read in 64 bits so that one too large is still seen here: `0x100000000`
        // would become 0 if it were narrowed to `quint32` first.
        if (!ok || id == 0 || id > 0xffffffffULL)
            return fail(QStringLiteral("--cover-window must be a window id such as 0x1a00007, not \"%1\"").arg(*cover));
        options.coverWindow = quint32(id);
    }

    if (options.print && options.coverWindow)
        return fail(QStringLiteral("--print opens no window to cover with: give one of --print and --cover-window"));
    if (application && webDomain)
        return fail(QStringLiteral("give either --application or --web-domain, not both"));
    // A category is enough by itself; it then stands for an application without a name.
    if (!application && !webDomain && !category)
        return fail(QStringLiteral("give --application, --category or --web-domain"));

    // A category no application can be blocked by would draw a shield nothing ever shows.
    if (category && !blockableCategories().contains(*category))
        return fail(QStringLiteral("no category \"%1\" (one of %2)")
                        .arg(*category, blockableCategories().join(QStringLiteral(", "))));
    // An empty application name is still a name: the platform hands it on as given.
    if (category && webDomain)
        options.request.subject = ShieldRequest::InCategory{WebDomain{webDomain}, ActivityCategory{category}};
    else if (category)
        options.request.subject = ShieldRequest::InCategory{Application{application}, ActivityCategory{category}};
    else if (webDomain)
        options.request.subject = WebDomain{webDomain};
    else
        options.request.subject = Application{application};
    return options;
}

// The list is kept by hand: an option added to `parse` has to be added to this text too. `%1` is
// where the program's name goes.
QString ShieldHostOptions::usage(const QString& program)
{
    return QStringLiteral(
               "Usage: %1 [--print] [--appearance light|dark] [--cover-window ID] ITEM\n"
               "Draws the shield that a blocked app or web domain shows, as the screen-time shield service does.\n"
               "\n"
               "ITEM is one of:\n"
               "  --application NAME                 an application with this display name\n"
               "  --application NAME --category CAT  an application in a blocked category\n"
               "  --category CAT                     an application without a display name in a blocked category\n"
               "  --web-domain DOMAIN                a web domain\n"
               "  --web-domain DOMAIN --category CAT a web domain in a blocked category\n"
               "\n"
               "Options:\n"
               "  --print              write the configuration as JSON to standard output instead of opening a "
               "window\n"
               "  --appearance MODE    light or dark (default: the desktop's; light for --print)\n"
               "  --cover-window ID    keep the shield over this window (an X window id) until it goes; its Close\n"
               "                       asks the window to close, and minimises it if it stays\n"
               "  -h, --help           show this text\n")
        .arg(program);
}

} // namespace vexlo::screentime

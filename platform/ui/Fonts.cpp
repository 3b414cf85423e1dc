/*
 * Makes the interface's font families available to Qt and sets the application's default font.
 * Families Qt already knows are used as they are; the others are loaded from the system font
 * directory, and the digit font comes from the program's own resources. A QGuiApplication must
 * exist first, and install() has to run before hasTabularDigits(), which keeps its first answer.
 */
#include "platform/ui/Fonts.h"

#include "platform/core/Log.h"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace vexlo::ui::Fonts {
namespace {

/// Adds every font file under `dir` whose name starts with `prefix`; true when the family is then known.
bool ensureFamily(const QString& family, const QString& dir, const QString& prefix)
{
    if (QFontDatabase::hasFamily(family))
        return true;
    // The prefix only narrows which files are loaded; success is judged by family name afterwards,
    // so a matching file that holds another family still ends in false.
    QDirIterator it(dir, {prefix + QStringLiteral("*.ttf"), prefix + QStringLiteral("*.otf")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        QFontDatabase::addApplicationFont(it.next());
    if (QFontDatabase::hasFamily(family))
        return true;
    Log::line(u"UI", QStringLiteral("font family %1 not found under %2").arg(family, dir));
    return false;
}

} // namespace

bool install()
{
    // The scan and its log lines happen once per process; later calls reuse the result but set the
    // default font again.
    static const bool installed = [] {
        const QString fonts = QStringLiteral("/usr/share/fonts");
        bool ok = ensureFamily(QString::fromLatin1(textFamily), fonts, QStringLiteral("Inter-"));
        // The call stands left of `&& ok` so that it still runs after an earlier family failed,
        // and each missing one gets logged.
        ok = ensureFamily(QString::fromLatin1(emojiFamily), fonts, QStringLiteral("NotoColorEmoji")) && ok;
        ok = ensureFamily(QString::fromLatin1(symbolFamily), fonts, QStringLiteral("MaterialIcons")) && ok;
        ok = ensureFamily(QString::fromLatin1(monospacedFamily), fonts, QStringLiteral("JetBrainsMono-")) && ok;
        ok = ensureFamily(QString::fromLatin1(wideFormsFamily), fonts, QStringLiteral("ipag")) && ok;
        // Only one line draws in it; without it that line falls back to Inter, so it does not fail the set.
        ensureFamily(QString::fromLatin1(scriptFamily), fonts, QStringLiteral("DancingScript"));
        QDirIterator digits(QStringLiteral(":/vexlo/fonts"), {QStringLiteral("*.otf")}, QDir::Files);
        while (digits.hasNext())
            QFontDatabase::addApplicationFont(digits.next());
        if (!QFontDatabase::hasFamily(QString::fromLatin1(tabularDigitsFamily)))
            Log::line(u"UI", QStringLiteral("no tabular-digit font built in: monospaced digits use Inter's own"));
        return ok;
    }();
    QFont font(QString::fromLatin1(textFamily));
    font.setPixelSize(17);
    QGuiApplication::setFont(font);
    return installed;
}

bool hasTabularDigits()
{
    static const bool has = QFontDatabase::hasFamily(QString::fromLatin1(tabularDigitsFamily));
    return has;
}

} // namespace vexlo::ui::Fonts

/*
 * Loads the fonts the interface draws with and makes the text family the application font.
 * install() walks systemFontSources() and passes each row to ensureFamily(), which reads files
 * from disk only when the font database lacks the family. It then adds the built-in digit font,
 * whose absence is logged but does not change the result.
 */
#include "platform/ui/style/Fonts.h"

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

QList<FontSource> systemFontSources()
{
    return {
        {textFamily, "Inter-", true},
        {emojiFamily, "NotoColorEmoji", true},
        {symbolFamily, "MaterialIcons", true},
        {monospacedFamily, "JetBrainsMono-", true},
        {wideFormsFamily, "ipag", true},
        // Only one line draws in it; without it that line falls back to Inter, so it does not fail the set.
        {scriptFamily, "DancingScript", false},
    };
}

bool install()
{
    // The static initialiser runs once, so later calls return the first result without searching
    // the disk again.
    static const bool installed = [] {
        const QString fonts = QStringLiteral("/usr/share/fonts");
        bool ok = true;
        for (const FontSource& source : systemFontSources()) {
            const bool found =
                ensureFamily(QString::fromLatin1(source.family), fonts, QString::fromLatin1(source.filePrefix));
            // ok stays false after one required family is missing, yet the loop goes on. If Inter
            // is missing and the other families are found, those are still loaded and install()
            // returns false.
            ok = (found || !source.required) && ok;
        }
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
    // The first answer is kept for good, so install() has to run before the first call.
    static const bool has = QFontDatabase::hasFamily(QString::fromLatin1(tabularDigitsFamily));
    return has;
}

} // namespace vexlo::ui::Fonts

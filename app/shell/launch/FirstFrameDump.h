#pragma once
// A static copy of what a window shows: its visible items written out as plain QML items in window coordinates,
// with no logic behind them, for the start-up benchmark to measure the app's first frame against what that frame
// costs on its own. Texts, rectangles (colour, radius, border, gradient) and clipping are written as items;
// images and every other item that paints (shapes, shader effects, canvases, layers with effects) as PNG grabs of
// the item, placed where it is. The fonts those texts use are listed beside the QML, so that the copy loads the
// same files.
#include <QObject>
#include <QString>

#include <functional>

class QQuickWindow;

namespace vexlo {

class FirstFrameDump
{
public:
    /// The QML file the copy is written to, inside the chosen directory.
    static constexpr auto qmlFileName = "FirstFrame.qml";
    /// One line a font file of a family the copy's texts use: the family, a tab, the file's path (the app's
    /// built-in fonts are copied beside the QML and named relative to it).
    static constexpr auto fontListFileName = "fonts.tsv";
    /// One line a family that texts draw with others after it (QML of this Qt names one family a text): the
    /// family, then the ones its missing characters come from, each after a tab. The copy installs them as the
    /// family's substitutes.
    static constexpr auto fallbackListFileName = "fallbacks.tsv";

    /// Writes the copy of `window`'s items as they are now into `directory` (made when missing) and calls `done`
    /// with an empty text once every file is written, or with what failed. Grabs take frames of the window, so
    /// `done` comes later, on the window's thread; the window must outlive it.
    static void write(QQuickWindow& window, const QString& directory, std::function<void(const QString&)> done);
};

} // namespace vexlo

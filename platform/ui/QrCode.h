#pragma once
// QR codes: a text encoded to its module matrix (libqrencode), and that matrix drawn in one of the designs the
// cards and sheets use. Encoding and drawing are apart so a view can redraw in new colours without re-encoding.
#include <QColor>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace vexlo::ui {

/// How much of the symbol may be damaged and still read (about 7, 15, 25 and 30 %).
enum class QrErrorLevel { Low, Medium, Quartile, High };

enum class QrShape { Square, Circle };

/// One encoded symbol: a square of modules, dark or light, without any quiet zone.
class QrSymbol
{
public:
    /// Encodes `text` as UTF-8 bytes at the smallest version that holds it; none when it does not fit a symbol
    /// or is empty.
    static std::optional<QrSymbol> encode(const QString& text, QrErrorLevel level = QrErrorLevel::Quartile);

    /// Modules along one side (21 for version 1, four more for each version after it).
    int size() const { return size_; }
    bool isDark(int x, int y) const;
    /// Whether (x, y) lies in one of the three 7 × 7 finder patterns (the "eyes") in the corners.
    bool isInFinder(int x, int y) const;

private:
    QrSymbol(int size, std::vector<bool> modules);

    int size_ = 0;
    std::vector<bool> modules_;
};

/// How a symbol is drawn.
struct QrDesign
{
    QColor foreground = Qt::black;
    QColor background = Qt::white;
    /// Light modules added on every side.
    int quietModules = 1;
    /// Data modules: squares filling their cell, or circles inscribed in it.
    QrShape modules = QrShape::Square;
    /// The finder patterns' 7 × 7 frame and their 3 × 3 centre.
    QrShape eyes = QrShape::Square;
    QrShape eyeCentres = QrShape::Square;
    /// Drawn clipped to a centred circle spanning `logoFraction` of the symbol's side, with the modules under
    /// that circle left out; nothing when null or when the fraction is 0.
    QImage logo;
    qreal logoFraction = 0.0;
};

/// Draws `symbol` on a square image `sidePixels` wide (quiet zone included). A side of 0 or less draws one pixel
/// a module with square shapes and no smoothing, for views that scale it up without blurring. Null for an empty
/// symbol.
QImage renderQrCode(const QrSymbol& symbol, const QrDesign& design, int sidePixels = 0);

} // namespace vexlo::ui

/*
 * Encodes text with libqrencode into a square matrix of dark and light modules, and paints such a
 * matrix as an image. Encoding yields a symbol or nothing; drawing then only queries that symbol,
 * so one symbol can be drawn many times. Drawing takes one of two paths: a plain
 * one-pixel-per-module image, or an antialiased one in which data modules, eyes and logo are
 * painted in that order.
 */
#include "platform/ui/QrCode.h"

#include <QPainter>
#include <QPainterPath>

#include <qrencode.h>

#include <memory>

namespace vexlo::ui {
namespace {

constexpr int finderSide = 7;

QRecLevel encoderLevel(QrErrorLevel level)
{
    switch (level) {
    case QrErrorLevel::Low:
        return QR_ECLEVEL_L;
    case QrErrorLevel::Medium:
        return QR_ECLEVEL_M;
    case QrErrorLevel::Quartile:
        return QR_ECLEVEL_Q;
    case QrErrorLevel::High:
        return QR_ECLEVEL_H;
    }
    // Reached only by a value outside the enumerators; it falls back to the same level that
    // `encode` takes by default.
    return QR_ECLEVEL_Q;
}

void fillShape(QPainter& painter, const QRectF& cell, QrShape shape)
{
    if (shape == QrShape::Circle)
        painter.drawEllipse(cell);
    else
        painter.drawRect(cell);
}

/// The eye's 7-module frame as a ring one module thick, in the eye's shape.
QPainterPath eyeFrame(const QRectF& outer, qreal module, QrShape shape)
{
    QPainterPath path;
    // Points inside both outlines count as outside under this rule, so the inner shape becomes a
    // hole. With a 7-module outer side the inner side is 5, leaving a ring one module thick.
    path.setFillRule(Qt::OddEvenFill);
    const QRectF inner = outer.adjusted(module, module, -module, -module);
    if (shape == QrShape::Circle) {
        path.addEllipse(outer);
        path.addEllipse(inner);
    } else {
        path.addRect(outer);
        path.addRect(inner);
    }
    return path;
}

} // namespace

QrSymbol::QrSymbol(int size, std::vector<bool> modules) : size_(size), modules_(std::move(modules)) {}

std::optional<QrSymbol> QrSymbol::encode(const QString& text, QrErrorLevel level)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return std::nullopt;
    // 8-bit mode takes the bytes as they are (a link's case matters).
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          encoderLevel(level)),
        &QRcode_free);
    // The encoder gives null when it fails, for instance on text too long for the level; the
    // caller then gets no symbol.
    if (!code || code->width <= 0)
        return std::nullopt;
    const int size = code->width;
    std::vector<bool> modules(std::size_t(size) * std::size_t(size));
    // Only the lowest bit of each libqrencode byte says dark or light; the others describe the
    // module's role and must be masked off.
    for (std::size_t i = 0; i < modules.size(); ++i)
        modules[i] = (code->data[i] & 1) != 0;
    return QrSymbol(size, std::move(modules));
}

bool QrSymbol::isDark(int x, int y) const
{
    // Coordinates outside the symbol read as light. Without this check (21, 0) in a 21-module
    // symbol would give index 21, the first module of the second row.
    if (x < 0 || y < 0 || x >= size_ || y >= size_)
        return false;
    return modules_[std::size_t(y) * std::size_t(size_) + std::size_t(x)];
}

bool QrSymbol::isInFinder(int x, int y) const
{
    // For size 21 the right and bottom bands cover 14 to 20. The bottom-right corner has no
    // finder, so (20, 20) gives false.
    const bool left = x >= 0 && x < finderSide;
    const bool top = y >= 0 && y < finderSide;
    const bool right = x >= size_ - finderSide && x < size_;
    const bool bottom = y >= size_ - finderSide && y < size_;
    return (left && top) || (right && top) || (left && bottom);
}

QImage renderQrCode(const QrSymbol& symbol, const QrDesign& design, int sidePixels)
{
    const int size = symbol.size();
    if (size <= 0)
        return {};
    const int quiet = std::max(0, design.quietModules);
    const int modulesAcross = size + 2 * quiet;

    // This path ignores the design's shapes and logo and uses only its colours and quiet zone:
    // size 21 with quiet 1 gives a 23-pixel image.
    if (sidePixels <= 0) {
        QImage image(modulesAcross, modulesAcross, QImage::Format_ARGB32_Premultiplied);
        image.fill(design.background);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (symbol.isDark(x, y))
                    image.setPixelColor(x + quiet, y + quiet, design.foreground);
        return image;
    }

    QImage image(sidePixels, sidePixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(design.background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(design.foreground);
    // May be fractional. For 230 pixels and 23 modules across it is 10, so cell (0, 0) starts at
    // (10, 10), past the quiet zone.
    const qreal module = qreal(sidePixels) / modulesAcross;
    const auto cell = [&](int x, int y) { return QRectF((x + quiet) * module, (y + quiet) * module, module, module); };

    const bool withLogo = !design.logo.isNull() && design.logoFraction > 0.0;
    const qreal symbolSide = size * module;
    const qreal logoSide = symbolSide * std::min<qreal>(design.logoFraction, 1.0);
    const QRectF logoRect(quiet * module + (symbolSide - logoSide) / 2, quiet * module + (symbolSide - logoSide) / 2,
                          logoSide, logoSide);
    QPainterPath logoCircle;
    logoCircle.addEllipse(logoRect);

    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (!symbol.isDark(x, y) || symbol.isInFinder(x, y))
                continue;
            const QRectF rect = cell(x, y);
            // A module the circle merely touches is left out whole, so no cut-off modules show
            // around the logo.
            if (withLogo && logoCircle.intersects(rect))
                continue;
            fillShape(painter, rect, design.modules);
        }
    }

    // The eyes are drawn from their fixed corners, not from the matrix, since the loop above
    // skipped them. Size 21 puts them at (0, 0), (14, 0) and (0, 14).
    for (const auto& [ex, ey] : {std::pair{0, 0}, std::pair{size - finderSide, 0}, std::pair{0, size - finderSide}}) {
        const QRectF outer = cell(ex, ey).united(cell(ex + finderSide - 1, ey + finderSide - 1));
        painter.drawPath(eyeFrame(outer, module, design.eyes));
        fillShape(painter, outer.adjusted(2 * module, 2 * module, -2 * module, -2 * module), design.eyeCentres);
    }

    if (withLogo) {
        painter.save();
        painter.setClipPath(logoCircle);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(logoRect, design.logo);
        painter.restore();
    }
    return image;
}

} // namespace vexlo::ui

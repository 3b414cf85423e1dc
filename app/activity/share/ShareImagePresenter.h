#pragma once
// The texts that the workout share images add to the figures they are given: the stat labels, a value joined
// to its unit, the frame's separator and the watermark's web address.
#include <QString>

namespace vexlo::activity {

/// The value, one space, the unit (translatable as one format): an empty unit leaves the trailing space.
QString shareValueWithUnit(const QString& value, const QString& unit);

/// "Distance", "Time": the labels of the map overlay's grid.
QString shareDistanceLabel();
QString shareTimeLabel();
/// "DISTANCE", "TIME": the labels of the transparent image's rows.
QString shareDistanceCapitalLabel();
QString shareTimeCapitalLabel();
/// " ＊ " (a space, the fullwidth asterisk, a space) between the frame footer's figures.
QString shareFrameSeparator();
/// The web address as the overlay's watermark shows it, and as the frame footer ends (after one space).
QString shareOverlayWatermarkText();
QString shareFrameWatermarkText();

} // namespace vexlo::activity

// A capsule: a rectangle whose short sides are half circles.
import QtQuick

ContinuousRectangle {
    radius: Math.min(width, height) / 2
}

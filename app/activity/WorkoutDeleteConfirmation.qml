// SKELETON: "Delete Workout?".
import QtQuick

Item {
    property bool open: false
    signal confirmed
    signal cancelled
}

// SKELETON: "Couldn't Save Effort".
import QtQuick

Item {
    /// An `effortErrorValue`; the alert is up while it holds one.
    property var error
    signal openHealthRequested
    signal closed
}

// SKELETON: the effort rating section.
import QtQuick

Item {
    /// An `effortValue`.
    property var effort
    property bool isSavingEffort: false
    property bool effortWriteDenied: false
    signal saveRequested(int score)
    signal clearRequested
}

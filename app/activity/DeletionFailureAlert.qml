// SKELETON: why a deletion failed.
import QtQuick

Item {
    /// Up while not empty.
    property string text
    signal closed
}

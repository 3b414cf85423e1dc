// SKELETON: the map's loading and no-data placeholder.
import QtQuick

Item {
    property bool isLoadingRoute: true
    signal retryRequested
    implicitWidth: 240
    implicitHeight: 80
}

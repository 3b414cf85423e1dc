import QtQuick

// The root screen. The application shell fills it; until then it is the app's background.
Rectangle {
    id: root
    objectName: "rootView"
    color: "#FFFFFF"
}

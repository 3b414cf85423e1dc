import QtQuick

Rectangle {
    color: "#F2F0EF"
}

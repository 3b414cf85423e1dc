// What the Activity screen shows when it has no list: the empty year or filter, the parsing indicator, and the
// search messages (with the results' summary line above the "nothing matched" message).
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Column {
    id: states

    required property ActivityModel screen
    property bool reduceMotion: false
    readonly property int content: screen.content

    topPadding: content === ActivityModel.Results ? 0 : 100

    StyledText {
        objectName: "filterSummary"
        x: 16
        width: parent.width - 32
        visible: states.content === ActivityModel.Results
        bottomPadding: 12
        text: states.screen.filterSummaryText
        textStyle: Typography.Footnote
        color: Colors.secondaryLabel
        maximumLineCount: 2
        wrapMode: Text.WordWrap
        elide: Text.ElideRight
    }
    EmptyStateView {
        objectName: "emptyState"
        width: parent.width
        visible: states.content === ActivityModel.Empty
        selectedFilter: states.screen.emptyStateFilter
    }
    // Shown afresh for each parse, so its dots start from none.
    SearchParsingIndicator {
        objectName: "parsingIndicator"
        width: parent.width
        visible: states.content === ActivityModel.Parsing
        reduceMotion: states.reduceMotion
    }
    SearchMessageView {
        objectName: "searchMessage"
        width: parent.width
        visible: states.content === ActivityModel.Message || states.content === ActivityModel.Results
        icon: states.screen.messageIcon
        title: states.screen.messageTitle
        message: states.screen.messageText
    }
}

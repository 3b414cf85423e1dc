// The coach chat about one workout: the coach's written feedback, the conversation, suggested questions and the
// input bar, under a header with the workout's name and facts. The conversation lives in `session`; this screen
// shows it and drives it.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Coach

Rectangle {
    id: root

    /// The workout's chat, as the chat store made it; replaced by the bound chat once the feedback is known.
    property WorkoutChatSession session: null
    /// The workout's kind as stored ("Running"): the feedback card's colour. The chat's own workout by default.
    property string workoutType: presenter.workoutType
    /// The user's bubbles: the workout kind's colour.
    property color accent: Colors.systemBlue
    property string title
    /// The identity of the end-of-list marker.
    property string bottomAnchor: "chatBottomAnchor"
    /// {"feedback", "tips", "tryNextTime"}, or undefined/null while there is none.
    property var feedback
    property bool isGeneratingFeedback: false
    /// The owner's feedback step is over: the chat starts only then.
    property bool isFeedbackResolved: false

    /// Asks the owner for new feedback (after starting over).
    signal regenerateFeedback()
    /// The close button.
    signal dismiss()

    property string inputText: ""
    property bool showClearConfirmation: false
    readonly property bool canSend: presenter.canSend(inputText)
    readonly property bool feedbackIsGenerating: isGeneratingFeedback || !isFeedbackResolved
    readonly property alias presenter: presenter
    readonly property real bottomBarHeight: bottomBar.height

    color: Colors.appBackground

    WorkoutChatPresenter {
        id: presenter
        chats: WorkoutChats
        haptics: Haptics
        session: root.session
        feedback: root.feedback && typeof root.feedback === "object" ? root.feedback : ({})
        isFeedbackResolved: root.isFeedbackResolved
        onSessionChanged: {
            if (root.session !== presenter.session)
                root.session = presenter.session;
        }
        onFollowNewestRequested: root.followNewest()
        onFeedbackRegenerationRequested: root.regenerateFeedback()
    }

    function sendText(text: string) {
        if (presenter.sendText(text)) {
            root.inputText = "";
            input.text = "";
            input.focus = false;
        }
    }
    function selectSuggestion(text: string) {
        root.inputText = "";
        input.text = "";
        input.focus = false;
        presenter.selectSuggestion(text);
    }
    function selectReminderPill() {
        root.inputText = "";
        input.text = "";
        input.focus = false;
        presenter.selectReminderPill();
    }
    function followNewest() {
        list.keepsEnd = true;
        showEnd(true);
    }
    // Scrolls the end marker to the list's bottom edge: eased while following an answer, at once while the bar or
    // the content change under a list that shows its end.
    function showEnd(animated: bool) {
        if (Math.abs(list.contentY - list.endY) < 0.5) {
            follow.stop();
            return;
        }
        follow.stop();
        if (!animated) {
            list.contentY = list.endY;
            return;
        }
        follow.from = list.contentY;
        follow.to = list.endY;
        follow.start();
    }

    // ---- header ----

    Item {
        id: header
        objectName: "chatHeader"
        width: parent.width
        height: 64
        z: 2

        Rectangle {
            anchors.fill: parent
            color: Colors.withOpacity(Colors.appBackground, 0.92)
        }

        GlassButton {
            id: closeButton
            objectName: "chatClose"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            symbol: "xmark"
            width: 44
            height: 44
            leftPadding: 0
            rightPadding: 0
            Accessible.name: qsTr("Close", "Accessibility label of the button that closes the workout chat")
            onClicked: root.dismiss()
        }

        Column {
            anchors.centerIn: parent
            width: parent.width - 2 * 68
            StyledText {
                objectName: "chatTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: root.title
                textStyle: Typography.Headline
            }
            StyledText {
                objectName: "chatSubtitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: presenter.subtitle
                textStyle: Typography.Footnote
                color: Colors.secondaryLabel
                visible: text.length > 0
            }
        }

        GlassButton {
            id: startOver
            objectName: "chatStartOver"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            symbol: "arrow.counterclockwise"
            foreground: Colors.systemRed
            width: 44
            height: 44
            leftPadding: 0
            rightPadding: 0
            enabled: !presenter.isResponding && root.isFeedbackResolved
            opacity: enabled ? 1 : 0.4
            Accessible.name: qsTr("Start over", "Accessibility label for the button that clears the chat and regenerates the coach feedback")
            onClicked: root.showClearConfirmation = true
        }
    }

    AlertCard {
        objectName: "startOverAlert"
        name: "startOver"
        shown: root.showClearConfirmation
        title: qsTr("Start over?", "Title of the confirmation for clearing the chat and regenerating the coach feedback")
        message: qsTr("This clears the conversation and generates new coach feedback.", "Explains what resetting the workout chat does")
        buttons: [
            { text: qsTr("Cancel", "Cancel resetting the conversation"), role: AlertLayout.Cancel,
              name: "startOverCancel" },
            { text: qsTr("Reset", "Confirm resetting the conversation"), role: AlertLayout.Destructive,
              name: "startOverReset" }
        ]
        onButtonClicked: index => {
            root.showClearConfirmation = false;
            if (index === 1)
                presenter.resetConversation();
        }
    }

    // ---- conversation ----

    SoftTopScrollEdge {
        anchors.top: header.bottom
        anchors.bottom: bottomBar.top
        width: parent.width
        edgeColor: root.color

        Flickable {
            id: list
            objectName: "chatList"
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.height + 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollIndicator.vertical: ScrollIndicator {}

            /// The list shows the end of the conversation and keeps it in view: from following the newest answer or
            /// scrolling to the end, until the person scrolls away. The end then stays above the bottom bar as the
            /// suggestion row comes and goes and as the content grows.
            property bool keepsEnd: false
            readonly property real endY: Math.max(0, contentHeight - height)
            onEndYChanged: if (keepsEnd) root.showEnd(follow.running)
            onMovementStarted: {
                input.focus = false;
                keepsEnd = false;
                follow.stop();
            }
            onMovementEnded: keepsEnd = contentY >= endY - 1

            NumberAnimation {
                id: follow
                target: list
                property: "contentY"
                duration: 200
                easing.type: Easing.OutQuad
                // The end moved while the list eased towards it.
                onFinished: if (list.keepsEnd) root.showEnd(false)
            }

            Column {
                id: column
                x: 16
                width: list.width - 32
                spacing: 16
                topPadding: 8

                WorkoutCoachFeedbackView {
                    objectName: "chatFeedback"
                    width: column.width
                    workoutType: root.workoutType
                    feedback: root.feedback
                    isGenerating: root.feedbackIsGenerating
                }

                Repeater {
                    model: presenter.messages
                    delegate: Item {
                        id: row
                        required property int index
                        required property string messageId
                        required property bool isUser
                        required property string text
                        required property bool isStreaming
                        required property bool canCopy
                        required property bool showsDisclaimer
                        required property bool showsReceiptCard
                        required property int receiptLook
                        required property string receiptTitle
                        required property string receiptDue
                        required property bool showsRemindersSettings

                        objectName: "chatRow" + index
                        width: column.width
                        height: isUser ? bubble.implicitHeight : assistant.implicitHeight

                        UserBubble {
                            id: bubble
                            objectName: "chatUserMessage" + row.index
                            visible: row.isUser
                            width: row.width
                            text: row.isUser ? row.text : ""
                            accent: root.accent
                            canCopy: row.canCopy
                        }

                        Column {
                            id: assistant
                            visible: !row.isUser
                            width: row.width
                            spacing: 8

                            AssistantMessage {
                                objectName: "chatAssistantMessage" + row.index
                                width: parent.width
                                text: row.isUser ? "" : row.text
                                isStreaming: row.isStreaming
                                canCopy: row.canCopy
                                // A screen's height of margin keeps blocks drawn just before they scroll in.
                                viewportTop: list.contentY - column.y - row.y - list.height
                                viewportBottom: list.contentY + 2 * list.height - column.y - row.y
                            }
                            ReminderReceiptCard {
                                id: receipt
                                objectName: "chatReceipt" + row.index
                                // Comes up from below and fades in; leaves the same way.
                                opacity: row.showsReceiptCard ? 1 : 0
                                visible: opacity > 0
                                transform: Translate { y: (1 - receipt.opacity) * 24 }
                                Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
                                width: parent.width
                                look: row.receiptLook
                                title: row.receiptTitle
                                due: row.receiptDue
                                onUndo: presenter.undoReminder(row.messageId)
                                onOpen: presenter.openReminder(row.messageId)
                            }
                            GlassButton {
                                objectName: "chatOpenSettings" + row.index
                                visible: row.showsRemindersSettings
                                text: qsTr("Open Settings", "Opens the app's Settings page to grant Reminders access")
                                textStyle: Typography.Subheadline
                                onClicked: presenter.openRemindersSettings()
                            }
                            Row {
                                objectName: "chatDisclaimer" + row.index
                                visible: opacity > 0
                                opacity: row.showsDisclaimer ? 1 : 0
                                Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InQuad } }
                                width: parent.width
                                spacing: 4
                                Symbol {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "apple.intelligence"
                                    size: Typography.font(Typography.Body).pixelSize
                                    color: Colors.tertiaryLabel
                                }
                                StyledText {
                                    objectName: "chatDisclaimerText" + row.index
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: qsTr("The coach can make mistakes.\nPlease double-check responses.", "Disclaimer shown under the latest AI chat response")
                                    textStyle: Typography.Caption2
                                    color: Colors.tertiaryLabel
                                }
                            }
                        }
                    }
                }

                Item {
                    objectName: root.bottomAnchor
                    width: column.width
                    height: 1
                }
            }
        }
    }

    // ---- bottom bar ----

    Column {
        id: bottomBar
        objectName: "chatBottomBar"
        anchors.bottom: parent.bottom
        width: parent.width

        Item {
            id: suggestionRow
            objectName: "suggestionRow"
            width: parent.width
            readonly property bool shown: presenter.showsSuggestionRow
            height: shown ? pills.height + 12 : 0
            opacity: shown ? 1 : 0
            visible: opacity > 0
            clip: true
            Behavior on height { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
            Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }

            Flickable {
                width: parent.width
                height: pills.height
                y: 4
                contentWidth: pills.width
                contentHeight: pills.height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds

                Row {
                    id: pills
                    spacing: 8
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 8
                    bottomPadding: 8

                    SuggestionLoadingPill {
                        objectName: "suggestionLoadingPill"
                        visible: presenter.isGeneratingSuggestions
                        messages: presenter.loadingMessages
                    }
                    ReminderPill {
                        objectName: "reminderPill"
                        visible: !presenter.isGeneratingSuggestions && presenter.showsReminderPill
                        text: presenter.reminderPillLabel
                        onClicked: root.selectReminderPill()
                    }
                    Repeater {
                        model: presenter.isGeneratingSuggestions ? [] : presenter.visibleSuggestions
                        SuggestionPill {
                            required property string modelData
                            required property int index
                            objectName: "suggestionPill" + index
                            text: modelData
                            onClicked: root.selectSuggestion(modelData)
                        }
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: inputBar.height + 6

            Item {
                id: inputBar
                objectName: "chatInputBar"
                x: 12
                width: parent.width - 24
                // The field's own height, at most six lines: the text beyond scrolls inside it.
                height: Math.max(48, Math.max(inputScroll.height, sendButton.height) + 8)

                GlassSurface {
                    anchors.fill: parent
                    interactive: true
                    pressed: input.activeFocus
                    cornerRadius: 24
                }

                ScrollView {
                    id: inputScroll
                    x: 14
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 4
                    width: parent.width - 14 - sendButton.width - 8 - 6
                    height: Math.max(36, Math.min(input.implicitHeight, input.lineHeight * 6 + input.topPadding + input.bottomPadding))

                    TextArea {
                        id: input
                        objectName: "chatInput"
                        readonly property real lineHeight: fontMetrics.lineSpacing
                        placeholderText: qsTr("Ask about your workout", "Workout chat input placeholder")
                        placeholderTextColor: Colors.tertiaryLabel
                        color: Colors.label
                        font: Typography.font(Typography.Body)
                        wrapMode: TextEdit.Wrap
                        enabled: !presenter.isResponding
                        background: null
                        leftPadding: 0
                        rightPadding: 0
                        topPadding: 8
                        bottomPadding: 8
                        verticalAlignment: TextEdit.AlignVCenter
                        EnterKey.type: Qt.EnterKeySend
                        Accessible.name: placeholderText
                        onTextChanged: root.inputText = text
                        // Return sends and Shift+Return breaks the line; a word still being composed takes Return
                        // itself. Blank text or a coach still answering sends nothing.
                        Keys.onPressed: event => {
                            if (input.preeditText.length > 0 || !presenter.keySends(event.key, event.modifiers))
                                return;
                            event.accepted = true;
                            if (root.canSend)
                                root.sendText(root.inputText);
                        }
                        FontMetrics {
                            id: fontMetrics
                            font: input.font
                        }
                    }
                }

                Item {
                    id: sendButton
                    objectName: "chatSend"
                    anchors.right: parent.right
                    anchors.rightMargin: 6
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 4
                    width: 40
                    height: 40
                    enabled: root.canSend
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Send", "Workout chat send button")
                    Accessible.onPressAction: if (sendButton.enabled) root.sendText(root.inputText)

                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.sendText(root.inputText)
                    }
                    Item {
                        anchors.fill: parent
                        Symbol {
                            id: sendSymbol
                            anchors.centerIn: parent
                            name: "paperplane"
                            size: 22
                            color: root.canSend ? sendGradient.fallbackColor : Colors.withOpacity(Colors.systemGray, 0.3)
                        }
                        CoachGradient {
                            id: sendGradient
                            anchors.fill: sendSymbol
                            visible: root.canSend
                            source: root.canSend ? sendSymbol : null
                        }
                    }
                }
            }
        }
    }
}

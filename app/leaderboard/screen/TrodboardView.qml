// The leaderboard screen: the world board or a group's, one day or the month to date, by steps or by distance;
// the join screen while the person takes part in neither; the menus, alerts and sheets of groups and invites.
// Every text and rule comes from the screen model; this lays out.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Leaderboard

// The screen's parts are made inside components of their own (the list, the menus made when first opened, the
// sheets, which the presentations make in their own files, so none can be a bound component); they read this
// screen's ids.
// qmllint disable unqualified
Rectangle {
    id: root

    required property TrodboardScreenServices services
    /// The navigation state's pending invite code (text or undefined); `inviteCodeTaken` asks to clear it.
    property var pendingInviteCode
    readonly property TrodboardScreenModel model: TrodboardScreenModel {
        services: root.services
        pendingInviteCode: root.pendingInviteCode
        onInviteCodeTaken: root.inviteCodeTaken()
        // Each opening starts with an empty field.
        onCreateGroupRequested: {
            createAlert.text = ""
            root.showCreateGroupAlert = true
        }
        onJoinGroupRequested: {
            joinAlert.text = ""
            root.showJoinGroupAlert = true
        }
    }
    property bool showMonthCalendar: false
    property bool showCreateGroupAlert: false
    property bool showJoinGroupAlert: false
    property bool showDatePicker: false
    property bool showDeleteConfirmation: false
    property bool showLeaveGroupConfirmation: false
    property bool showLeaveConfirmation: false
    /// The group whose manage screen is up (UUID text), or "".
    property string managedGroup
    property bool showingWorldStats: false

    signal dismiss()
    signal inviteCodeTaken()

    /// Made the first time it is wanted, then kept, so that its closing plays out: the alerts and sheets.
    component KeptLoader: Loader {
        property bool wanted: false
        active: false
        onWantedChanged: if (wanted)
            active = true
        Component.onCompleted: if (wanted)
            active = true
    }

    objectName: "trodboardView"
    color: Appearance.isDark ? Qt.rgba(0.102, 0.102, 0.102, 1) : "#F2F0EF"
    // Each time the screen is shown; a return of the application to the foreground reloads from the model.
    ScreenAppearance.onAppeared: model.appeared()

    // ---- the toolbar
    Item {
        id: toolbar
        objectName: "trodboardToolbar"
        z: 2
        width: parent.width
        height: 56
        PlainButton {
            objectName: "closeButton"
            x: 12
            height: 44
            width: closeLabel.implicitWidth + 16
            anchors.verticalCenter: parent.verticalCenter
            focusCornerRadius: 10
            focusOutset: 0
            //: Close the leaderboard
            Accessible.name: qsTr("Close")
            StyledText {
                id: closeLabel
                anchors.centerIn: parent
                //: Close the leaderboard
                text: qsTr("Close")
                color: Colors.appAccent
            }
            onTriggered: root.dismiss()
        }
        PlainButton {
            id: titleButton
            objectName: "titleMenuButton"
            anchors.centerIn: parent
            // As wide as its title, within the room between the bar's buttons.
            readonly property real room: parent.width - 180
            width: Math.min(room, titleColumn.implicitWidth + 24)
            height: 44
            interactive: root.model.showContent
            focusCornerRadius: 10
            focusOutset: 0
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: root.model.boardTitle + ", " + root.model.titleDate
            Column {
                id: titleColumn
                anchors.centerIn: parent
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 4
                    StyledText {
                        objectName: "boardTitle"
                        width: Math.min(implicitWidth, titleButton.room - 24 - 15)
                        elide: Text.ElideRight
                        text: root.model.boardTitle
                        textFormat: Text.PlainText
                        textStyle: Typography.Headline
                    }
                    Symbol {
                        visible: root.model.showContent
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.down"
                        size: 11
                        weight: Font.DemiBold
                        color: Colors.secondaryLabel
                    }
                }
                StyledText {
                    objectName: "titleDate"
                    visible: root.model.showContent
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.model.titleDate
                    textStyle: Typography.Caption2
                    color: Colors.secondaryLabel
                }
            }
            onTriggered: {
                boardMenuLoader.active = true
                const menu = boardMenuLoader.item as LeaderboardMenu
                menu.open()
            }
            // Made when opened.
            Loader {
                id: boardMenuLoader
                anchors.fill: parent
                active: false
                sourceComponent: LeaderboardMenu {
                    name: "boardMenu"
                    // (No parent while the screen is taken down.)
                    y: parent ? parent.height : 0
                    x: parent ? (parent.width - width) / 2 : 0
                    entries: root.model.boards.map(b => ({ text: b.title, checked: b.checked, section: 0, value: b.key }))
                    onChosen: value => {
                        Haptics.impact(Haptics.Light)
                        root.model.chooseBoard(value)
                    }
                }
            }
        }
        PlainButton {
            id: actionsButton
            objectName: "actionsMenuButton"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            focusOutset: 0
            Accessible.role: Accessible.ButtonMenu
            //: The leaderboard's actions menu
            Accessible.name: qsTr("More")
            Symbol {
                anchors.centerIn: parent
                name: "ellipsis"
                size: 20
                color: Colors.label
            }
            onTriggered: {
                actionsMenuLoader.active = true
                const menu = actionsMenuLoader.item as LeaderboardMenu
                menu.open()
            }
            // Made when opened.
            Loader {
                id: actionsMenuLoader
                anchors.fill: parent
                active: false
                sourceComponent: LeaderboardMenu {
                    name: "actionsMenu"
                    y: parent ? parent.height : 0
                    x: parent ? parent.width - width : 0
                    entries: root.model.actions.map(a => ({ text: a.text, symbol: a.symbol, destructive: a.destructive,
                                                            section: a.section, value: a.action, name: a.name }))
                    onChosen: value => root.act(value)
                }
            }
        }
    }

    function act(action) {
        switch (action) {
        case TrodboardScreenModel.WorldStats:
            Haptics.impact(Haptics.Light)
            root.showingWorldStats = true
            break
        case TrodboardScreenModel.ManageGroup:
            root.managedGroup = root.model.shownGroupId
            break
        case TrodboardScreenModel.ShareGroup:
            shareLoader.active = true
            const sheet = shareLoader.item as ShareSheet
            sheet.item = root.model.shareMessage + "\n" + root.model.inviteLink
            sheet.share()
            break
        case TrodboardScreenModel.CreateGroup:
            root.model.requestCreateGroup()
            break
        case TrodboardScreenModel.JoinGroup:
            root.model.requestJoinGroup()
            break
        case TrodboardScreenModel.DeleteGroup:
            root.showDeleteConfirmation = true
            break
        case TrodboardScreenModel.LeaveGroup:
            root.showLeaveGroupConfirmation = true
            break
        case TrodboardScreenModel.LeaveTrodboard:
            root.showLeaveConfirmation = true
            break
        }
    }

    // ---- the content
    Item {
        id: contentArea
        anchors.fill: parent
        anchors.topMargin: toolbar.height

        Loader {
            objectName: "joinViewLoader"
            anchors.fill: parent
            active: !root.model.showContent || root.model.showsJoin
            opacity: active ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 250 } }
            sourceComponent: TrodboardJoinView {
                model: root.model
            }
        }

        Loader {
            id: boardLoader
            objectName: "boardLoader"
            anchors.fill: parent
            active: root.model.showContent && !root.model.showsJoin
            onLoaded: root.model.contentAppeared()
            // A lazy list: only the rows in view (and a screen's worth around them) are made.
            sourceComponent: ListView {
                id: scroller
                objectName: "boardScroll"
                clip: true
                boundsBehavior: Flickable.DragOverBounds
                ScrollBar.vertical: ScrollBar {}
                // A readable measure on wide windows.
                readonly property real measure: Math.min(width - 32, 720)
                // The rows' fonts, made once for all of them.
                readonly property var rowFonts: ({
                    rank: Typography.fixedFont(16, Font.DemiBold),
                    initial: Typography.fixedFont(14, Font.Medium),
                    name: Typography.scaledFont(Typography.Subheadline, Typography.scale, Font.Normal),
                    ownName: Typography.scaledFont(Typography.Subheadline, Typography.scale, Font.DemiBold),
                    figure: Typography.scaledFont(Typography.Subheadline, Typography.scale, Font.DemiBold,
                                                  Typography.Default, true)
                })
                model: root.model.showsRows ? root.model.rows : null
                // No current row: a view gives its current row the keys whenever its rows change, which would take
                // them from the calendar's day or the period button above.
                currentIndex: -1
                onCurrentIndexChanged: if (currentIndex !== -1)
                    currentIndex = -1
                // Pulled down past the top: the shown day loads again; the pull does not wait for it.
                onDragEnded: if (contentY - originY < -70)
                    root.model.reload()

                header: Column {
                    width: scroller.width
                    // The calendar opening or closing above the rows keeps the view at its top: once the view has
                    // laid out (asked while it makes a row, it would refuse to make the next one).
                    onHeightChanged: Qt.callLater(scroller.positionViewAtBeginning)
                    topPadding: 16
                    bottomPadding: 8
                    spacing: 8

                    Loader {
                        objectName: "calendarLoader"
                        x: (parent.width - width) / 2
                        width: Math.min(scroller.measure, 480)
                        active: root.showMonthCalendar
                        visible: active
                        sourceComponent: TrodboardMonthCalendarView {
                            services: root.services
                            selectedDate: root.model.selectedDate
                            onSelect: date => root.model.selectDay(date)
                        }
                    }
                    Item {
                        x: (parent.width - width) / 2
                        width: scroller.measure
                        height: 36
                        PlainButton {
                            id: periodButton
                            objectName: "periodMenuButton"
                            height: 36
                            width: periodRow.implicitWidth + 8
                            enabled: !root.model.isLoading
                            opacity: enabled ? 1 : 0.5
                            focusCornerRadius: 10
                            focusOutset: 0
                            Accessible.role: Accessible.ButtonMenu
                            //: Picker title
                            Accessible.name: qsTr("Period") + ", " + root.model.periodName
                            Row {
                                id: periodRow
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 4
                                leftPadding: 8
                                StyledText {
                                    objectName: "periodName"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: root.model.periodName
                                    weight: Font.Medium
                                }
                                Symbol {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "chevron.down"
                                    size: 14
                                    weight: Font.Medium
                                    color: Colors.secondaryLabel
                                }
                            }
                            onTriggered: {
                                periodMenuLoader.active = true
                                const menu = periodMenuLoader.item as LeaderboardMenu
                                menu.open()
                            }
                            // Made when opened.
                            Loader {
                                id: periodMenuLoader
                                anchors.fill: parent
                                active: false
                                sourceComponent: LeaderboardMenu {
                                    name: "periodMenu"
                                    y: parent ? parent.height : 0
                                    entries: [
                                        //: Leaderboard period
                                        { text: qsTr("Daily"), checked: !root.model.periodIsMonth, section: 0, value: false },
                                        //: Leaderboard period
                                        { text: qsTr("Month to date"), checked: root.model.periodIsMonth, section: 0, value: true }
                                    ]
                                    onChosen: value => {
                                        if (root.model.choosePeriod(value))
                                            Haptics.impact(Haptics.Light)
                                    }
                                }
                            }
                        }
                    }
                    // The skeleton and the empty state are made only while on show.
                    Loader {
                        active: root.model.showsSkeleton
                        visible: active
                        x: (parent.width - width) / 2
                        width: scroller.measure
                        sourceComponent: LeaderboardCard {
                        objectName: "skeletonCard"
                        Column {
                            width: parent.width
                            Repeater {
                                model: 10
                                delegate: Column {
                                    id: skeletonEntry
                                    required property int index
                                    width: parent.width
                                    TrodboardSkeletonRow {
                                        width: parent.width
                                        index: skeletonEntry.index
                                        listAppearTime: scroller.appearTime
                                    }
                                    Rectangle {
                                        objectName: "skeletonDivider"
                                        visible: skeletonEntry.index < 9
                                        x: 60
                                        width: parent.width - 60
                                        height: 1
                                        color: Colors.separator
                                    }
                                }
                            }
                        }
                    }
                    }
                    Loader {
                        active: root.model.showsEmpty
                        visible: active
                        width: parent.width
                        sourceComponent: Column {
                        objectName: "emptyState"
                        topPadding: 60
                        spacing: 10
                        Symbol {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: "figure.walk"
                            size: 44
                            color: Colors.secondaryLabel
                        }
                        StyledText {
                            objectName: "emptyTitle"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            //: Empty leaderboard title
                            text: qsTr("No Data")
                            textStyle: Typography.Title2
                            weight: Font.Bold
                        }
                        StyledText {
                            objectName: "emptyDescription"
                            x: 32
                            width: parent.width - 64
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            text: root.model.emptyDescription
                            color: Colors.secondaryLabel
                        }
                    }
                    }
                }
                // Room for the controls bar over the list's end, and for the own place pinned above it.
                footer: Item {
                    width: scroller.width
                    height: 84 + (root.model.showsOwnRow ? ownPlace.height + 12 : 0)
                    // The rows card's shadow, under its last row.
                    Rectangle {
                        visible: scroller.count > 0
                        x: (scroller.width - scroller.measure) / 2 + 10
                        y: -6
                        width: scroller.measure - 20
                        height: 5
                        radius: 3
                        color: Qt.rgba(0, 0, 0, 0.05)
                    }
                }

                // One clock for the rows' entrance, in ms since the list appeared; it runs only while a row enters.
                property real entranceClock: 0
                // When the list appeared, read once for all the rows.
                readonly property real appearTime: root.model.listAppearDate.getTime()
                NumberAnimation {
                    id: entranceRun
                    target: scroller
                    property: "entranceClock"
                }
                function enterUntil(until) {
                    if (entranceRun.running && entranceRun.to >= until)
                        return
                    const now = Date.now() - scroller.appearTime
                    entranceRun.stop()
                    entranceRun.from = now
                    entranceRun.to = until
                    entranceRun.duration = Math.max(0, until - now)
                    entranceRun.start()
                }

                delegate: TrodboardEntryView {
                    x: (scroller.width - width) / 2
                    width: scroller.measure
                    drawsCard: true
                    services: root.services
                    isLoading: root.model.isLoading
                    listAppearTime: scroller.appearTime
                    entranceClock: scroller.entranceClock
                    onEntering: until => scroller.enterUntil(until)
                    fonts: scroller.rowFonts
                }
            }
        }

        // The user's own place when the board's page is full without it: pinned over the list's end, above the
        // controls bar, with its rank.
        Item {
            id: ownPlace
            objectName: "ownPlace"
            visible: boardLoader.active && root.model.showsOwnRow
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8 + Math.max(controlsLoader.height, 50) + 12
            width: Math.min(parent.width - 32, 720)
            height: 58
            SoftShadow {
                anchors.fill: parent
                anchors.bottomMargin: 6
                cornerRadius: 20
                color: Qt.rgba(0, 0, 0, Appearance.isDark ? 0.4 : 0.14)
                radius: 14
                offsetY: 4
            }
            Repeater {
                model: root.model.ownRows
                delegate: TrodboardEntryView {
                    objectName: "ownRow"
                    width: ownPlace.width
                    drawsCard: true
                    services: root.services
                    isLoading: root.model.isLoading
                }
            }
        }

        // The bar comes after the first frame, which shows the rows.
        Loader {
            id: controlsLoader
            active: false
            visible: root.model.showContent && !root.model.showsJoin
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            sourceComponent: TrodboardControlsBar {
                objectName: "controlsBar"
                model: root.model
                calendarOpen: root.showMonthCalendar
                onToggleCalendar: {
                    Haptics.impact(Haptics.Light)
                    root.showMonthCalendar = !root.showMonthCalendar
                }
                onOpenDatePicker: root.showDatePicker = true
            }
        }
        Connections {
            target: root.Window.window
            enabled: !controlsLoader.active
            function onFrameSwapped() { controlsTimer.start() }
        }
        // Out of the frame's own signal, on the next turn of the event loop.
        Timer {
            id: controlsTimer
            interval: 0
            onTriggered: controlsLoader.active = true
        }
    }

    Loader {
        id: shareLoader
        active: false
        sourceComponent: ShareSheet {
            suggestedName: root.model.shareSubject
        }
    }

    // ---- alerts
    KeptLoader {
        wanted: root.model.showError
        sourceComponent: SystemAlert {
            name: "errorAlert"
            shown: root.model.showError
            //: Error alert title
            title: qsTr("Error")
            message: root.model.errorMessage
            //: OK button
            buttons: [{ text: qsTr("OK"), role: AlertLayout.Default, name: "errorOk" }]
            onButtonClicked: root.model.dismissError()
        }
    }
    KeptLoader {
        wanted: root.showLeaveConfirmation
        sourceComponent: SystemAlert {
            name: "leaveTrodboardAlert"
            shown: root.showLeaveConfirmation
            //: Leave the leaderboard confirmation title
            title: qsTr("Leave Trodboard")
            message: qsTr("Your steps will no longer appear on the Trodboard. You can rejoin anytime.")
            //: Confirm and cancel buttons
            buttons: [{ text: qsTr("Leave"), role: AlertLayout.Destructive, name: "leaveTrodboardConfirm" },
                      { text: qsTr("Cancel"), role: AlertLayout.Cancel, name: "leaveTrodboardCancel" }]
            onButtonClicked: index => {
                root.showLeaveConfirmation = false
                if (index === 0)
                    root.model.optOut()
            }
        }
    }
    KeptLoader {
        wanted: root.showDeleteConfirmation
        sourceComponent: SystemAlert {
            name: "deleteGroupAlert"
            shown: root.showDeleteConfirmation
            //: Delete group confirm title
            title: qsTr("Delete group")
            message: qsTr("Delete this group? All members will be removed.")
            buttons: [{ text: qsTr("Delete"), role: AlertLayout.Destructive, name: "deleteGroupConfirm" },
                      { text: qsTr("Cancel"), role: AlertLayout.Cancel, name: "deleteGroupCancel" }]
            onButtonClicked: index => {
                root.showDeleteConfirmation = false
                if (index === 0)
                    root.model.deleteShownGroup()
            }
        }
    }
    KeptLoader {
        wanted: root.showLeaveGroupConfirmation
        sourceComponent: SystemAlert {
            name: "leaveGroupAlert"
            shown: root.showLeaveGroupConfirmation
            //: Leave group confirm title
            title: qsTr("Leave group")
            message: qsTr("Leave this group? You can rejoin later with the invite code.")
            buttons: [{ text: qsTr("Leave"), role: AlertLayout.Destructive, name: "leaveGroupConfirm" },
                      { text: qsTr("Cancel"), role: AlertLayout.Cancel, name: "leaveGroupCancel" }]
            onButtonClicked: index => {
                root.showLeaveGroupConfirmation = false
                if (index === 0)
                    root.model.leaveShownGroup()
            }
        }
    }
    KeptLoader {
        wanted: root.model.postCreateCode.length > 0
        sourceComponent: SystemAlert {
            name: "groupCreatedAlert"
            shown: root.model.postCreateCode.length > 0
            //: Group created alert title
            title: qsTr("Group created")
            message: qsTr("Share this code with friends: %1").arg(root.model.postCreateCode)
            buttons: [{ text: qsTr("Copy"), role: AlertLayout.Default, name: "groupCreatedCopy" },
                      { text: qsTr("OK"), role: AlertLayout.Default, preferred: true, name: "groupCreatedOk" }]
            onButtonClicked: index => {
                if (index === 0)
                    Pasteboard.string = root.model.postCreateCode
                root.model.finishGroupCreated()
            }
        }
    }
    TextFieldAlert {
        id: createAlert
        shown: root.showCreateGroupAlert
        name: "createGroupAlert"
        //: Create group alert
        title: qsTr("Create group")
        message: qsTr("Enter a name for your group.")
        //: Create group name field placeholder
        placeholder: qsTr("Group name")
        confirmText: qsTr("Create")
        onConfirmed: text => {
            root.showCreateGroupAlert = false
            root.model.createGroup(text)
        }
        onCancelled: root.showCreateGroupAlert = false
    }
    TextFieldAlert {
        id: joinAlert
        shown: root.showJoinGroupAlert
        name: "joinGroupAlert"
        //: Join group alert
        title: qsTr("Join group")
        message: qsTr("Enter the 4-character invite code.")
        placeholder: "XXXX"
        confirmText: qsTr("Join")
        codeField: true
        onConfirmed: text => {
            root.showJoinGroupAlert = false
            root.model.joinGroup(text)
        }
        onCancelled: root.showJoinGroupAlert = false
    }

    // ---- sheets (each follows its state; the presentation writes false itself when the person closes it, and a
    // move between the sheet and the cover on a change of width is no closing)
    KeptLoader {
        wanted: root.managedGroup.length > 0
        sourceComponent: AdaptivePresentation {
            objectName: "manageGroupSheet"
            onIsPresentedChanged: if (!isPresented)
                root.managedGroup = ""
            Binding on isPresented {
                value: root.managedGroup.length > 0
            }
            content: TrodboardManageGroupView {
                services: root.services
                groupId: root.managedGroup
                selectedDate: root.model.selectedDate
                onDismiss: root.managedGroup = ""
            }
        }
    }
    KeptLoader {
        wanted: root.showingWorldStats
        sourceComponent: AdaptivePresentation {
            objectName: "worldStatsPresentation"
            onIsPresentedChanged: if (!isPresented)
                root.showingWorldStats = false
            Binding on isPresented {
                value: root.showingWorldStats
            }
            content: WorldStatsSheet {
                manager: root.services.manager
                onCloseRequested: root.showingWorldStats = false
            }
        }
    }
    KeptLoader {
        wanted: root.model.hasInvitePreview
        sourceComponent: AdaptivePresentation {
            objectName: "invitePresentation"
            onIsPresentedChanged: if (!isPresented)
                root.model.dismissInvite()
            Binding on isPresented {
                value: root.model.hasInvitePreview
            }
            content: TrodboardGroupInviteSheet {
                model: root.model
            }
        }
    }
    KeptLoader {
        wanted: root.showDatePicker
        sourceComponent: AdaptivePresentation {
            objectName: "datePickerPresentation"
            onIsPresentedChanged: if (!isPresented)
                root.showDatePicker = false
            Binding on isPresented {
                value: root.showDatePicker
            }
            content: TrodboardDatePickerSheet {
                selectedDate: root.model.selectedDate
                onPicked: date => root.model.pickDate(date)
                onDone: {
                    root.showDatePicker = false
                    root.model.closeDatePicker()
                }
            }
        }
    }
}

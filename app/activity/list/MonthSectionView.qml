// One month of the Activity list: a header column that sums the month up, and the grid of its workout cards.
// Split layout: the column (title, training-days calendar, totals) stands 260 points wide beside the cards and
// stays at the top of the visible area while the month scrolls past. Stacked layout: the kinds row and the
// totals above the cards (the list's own section header carries the title).
// The grid creates only the cards near the visible part of the enclosing scroll view: a year can hold
// thousands of workouts.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Item {
    id: root

    /// The settings whose changes redraw it; none in a view that needs no redraw.
    property QtObject settings: null

    /// An instant inside the month shown.
    property date monthDate
    /// The month's workouts in the order of the cards.
    property WorkoutListModel workouts: null
    property bool isSplit: false
    /// Cards a row: 1 or 2.
    property int columns: 1
    property real columnSpacing: 12
    /// The scroll view the section lies in: the nearest Flickable among its ancestors unless given.
    property Flickable flickable: nearestFlickable()

    readonly property real cardHeight: cardMetrics.height
    readonly property int cardCount: workouts ? workouts.count : 0
    readonly property int cardColumns: Math.max(1, columns)
    readonly property int cardRows: Math.ceil(cardCount / cardColumns)
    readonly property real rowSpacing: 12
    /// The cards' fonts, made once for all of them.
    readonly property var cardMetrics: root.workouts ? root.workouts.cardMetrics(Typography.scale) : ({ height: 0 })

    /// The section's top relative to the scroll view's visible top. mapToItem is not seen by the binding, so
    /// it names what moves the section: the scroll position, its own place and its holder's (a list delegate).
    readonly property real topInView: flickable ? flickable.contentY * 0 + root.y * 0
                                                  + (root.parent ? root.parent.y * 0 : 0)
                                                  + root.mapToItem(flickable, 0, 0).y
                                                : 0
    /// The pinned column stays below the scroll view's top margin (the inset its toolbar takes).
    readonly property real pinTop: flickable ? flickable.topMargin : 0
    readonly property real headerOffset: sectionPresenter.headerOffset(root.isSplit, root.height, header.height,
                                                                       root.topInView - root.pinTop + header.y)

    implicitWidth: 361
    implicitHeight: isSplit ? Math.max(header.height, cards.height) : cards.y + cards.height

    function nearestFlickable(): Flickable {
        for (let item = root.parent; item; item = item.parent) {
            if (item instanceof Flickable)
                return item as Flickable;
        }
        return null;
    }

    MonthSectionPresenter {
        id: sectionPresenter
        monthDate: root.monthDate
    }
    // The cards' texts and colours come from their list, in the appearance and unit setting in force.
    Binding {
        target: root.workouts
        property: "dark"
        value: Appearance.isDark
        when: root.workouts !== null
        restoreMode: Binding.RestoreNone
    }
    Binding {
        target: root.workouts
        property: "settings"
        value: root.settings
        when: root.workouts !== null
        restoreMode: Binding.RestoreNone
    }

    Column {
        id: header
        objectName: "monthHeader"
        width: root.isSplit ? 260 : root.width
        spacing: 12
        z: 1
        transform: Translate {
            y: root.headerOffset
        }

        // Each layout makes only the parts it shows.
        Repeater {
            model: root.isSplit ? 1 : 0

            StyledText {
                objectName: "monthTitle"
                width: header.width
                topPadding: 12
                text: sectionPresenter.title
                textStyle: Typography.Title2
                weight: Font.Bold
                color: Colors.label
                elide: Text.ElideRight
            }
        }
        Repeater {
            model: root.isSplit ? 1 : 0

            MonthTrainingDaysCalendar {
                settings: root.settings
                objectName: "monthCalendar"
                monthDate: root.monthDate
                workouts: root.workouts
            }
        }
        Repeater {
            model: root.isSplit ? 0 : 1

            MonthWorkoutsRow {
                settings: root.settings
                objectName: "monthKinds"
                width: header.width
                workouts: root.workouts
            }
        }
        MonthWorkoutSummaryLine {
            settings: root.settings
            objectName: "monthSummary"
            width: parent.width
            workouts: root.workouts
            isStacked: root.isSplit
        }
    }

    Item {
        id: cards
        objectName: "monthCards"
        x: root.isSplit ? header.width + 16 : 0
        y: root.isSplit ? 0 : header.height + 12
        width: root.width - x
        height: root.cardRows > 0 ? root.cardRows * (root.cardHeight + root.rowSpacing) - root.rowSpacing : 0

        // The part of the grid on screen, a card's height beyond each edge; all of it outside a scroll view.
        readonly property real windowTop: root.flickable
                                          ? Math.max(0, -(root.topInView + cards.y) - root.cardHeight) : 0
        readonly property real windowBottom: root.flickable
                                             ? Math.min(height, root.flickable.height - (root.topInView + cards.y)
                                                                + root.cardHeight)
                                             : height

        GridView {
            id: grid
            objectName: "monthCardGrid"
            width: parent.width + root.columnSpacing
            y: cards.windowTop
            height: Math.max(0, cards.windowBottom - cards.windowTop)
            contentY: cards.windowTop
            interactive: false
            cacheBuffer: 0
            // A current item would stay created wherever the grid scrolls.
            currentIndex: -1
            keyNavigationEnabled: false
            cellWidth: width / root.cardColumns
            cellHeight: root.cardHeight + root.rowSpacing
            model: root.workouts

            // The card is the delegate itself, with its list's fonts and height.
            delegate: ActivityRowView {
                required property int index
                objectName: "monthCard" + index
                width: grid.cellWidth - root.columnSpacing
                height: root.cardHeight
                metrics: root.cardMetrics
            }
        }
    }
}

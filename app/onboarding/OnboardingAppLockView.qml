// "Lock Distracting Apps": what the app lock does, a drifting row of app marks and three points on how it
// works. It only informs: nothing is asked and nothing stored here.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding

OnboardingPage {
    id: page
    objectName: "onboardingAppLock"

    required property OnboardingFlow flow
    readonly property var iconNames: {
        const names = ["Twitter", "X", "Thread", "Instagram", "Reddit", "Facebook", "Snapchat", "Pinterest",
                       "Substack", "Weibo", "LinkedIn", "Line", "Tumblr", "Ivory", "Lemon8", "Grindr", "Apollo",
                       "Skype", "Xiaohongshu", "9GAG", "Behance", "Blue Sky"];
        for (let i = names.length - 1; i > 0; --i) {
            const j = Math.floor(Math.random() * (i + 1));
            [names[i], names[j]] = [names[j], names[i]];
        }
        return names.slice(0, 20);
    }

    signal advance

    onViewed: flow.screenViewed("applock")

    Column {
        x: 16
        width: parent.width - 32
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "lock.app.dashed"
            size: 48
            color: Colors.systemOrange
        }
        OnboardingHeader {
            width: parent.width
            //: Onboarding step 3 title
            title: qsTr("Lock Distracting Apps")
        }
        Item {
            id: band
            width: parent.width
            height: 48
            clip: true
            property real offset
            readonly property real period: page.iconNames.length * 54
            Row {
                x: -band.offset
                spacing: 10
                Repeater {
                    model: page.iconNames.concat(page.iconNames)
                    AppMark {
                        required property string modelData
                        name: modelData
                    }
                }
            }
            NumberAnimation {
                target: band
                property: "offset"
                from: 0
                to: band.period
                duration: band.period / 30 * 1000
                loops: Animation.Infinite
                running: !page.leaving
            }
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textStyle: Typography.Body
            design: Typography.Rounded
            color: Colors.secondaryLabel
            //: Onboarding step 3 subtitle
            text: qsTr("Less scrolling, more walking. Block distracting apps until you hit your step goal.")
        }
        Column {
            width: parent.width
            spacing: 12
            OnboardingBulletCard {
                width: parent.width
                emoji: "📱"
                //: App lock bullet: pick apps
                text: qsTr("Pick the apps that steal your time")
            }
            OnboardingBulletCard {
                width: parent.width
                emoji: "🚶"
                //: App lock bullet: walk to unlock
                text: qsTr("Walk to unlock them when you hit your goal")
            }
            OnboardingBulletCard {
                width: parent.width
                emoji: "🌅"
                //: App lock bullet: daily reset
                text: qsTr("Fresh start every morning — resets daily")
            }
        }
    }

    bar: OnboardingButton {
        objectName: "onboardingContinue"
        width: parent.width
        //: Onboarding step 3 start button
        text: qsTr("Let's go")
        onClicked: page.leave(() => page.advance())
    }

    Component.onDestruction: stopBackdrop()
}

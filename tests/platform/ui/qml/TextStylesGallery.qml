// Every text style, the designs, weights, tabular digits and emoji, for the gallery screenshots.
import QtQuick
import Vexlo.UI

Rectangle {
    color: Colors.systemGroupedBackground

    Column {
        x: 16
        y: 16
        spacing: 6

        StyledText { text: "Large Title 34"; textStyle: Typography.LargeTitle; weight: Font.Bold }
        StyledText { text: "Title 28"; textStyle: Typography.Title }
        StyledText { text: "Title 2 · 22"; textStyle: Typography.Title2 }
        StyledText { text: "Title 3 · 20"; textStyle: Typography.Title3 }
        StyledText { text: "Headline 17 semibold"; textStyle: Typography.Headline }
        StyledText { text: "Body 17: walk a little further today"; textStyle: Typography.Body }
        StyledText { text: "Callout 16"; textStyle: Typography.Callout }
        StyledText { text: "Subheadline 15"; textStyle: Typography.Subheadline; color: Colors.secondaryLabel }
        StyledText { text: "Footnote 13"; textStyle: Typography.Footnote; color: Colors.secondaryLabel }
        StyledText { text: "Caption 12"; textStyle: Typography.Caption; color: Colors.secondaryLabel }
        StyledText { text: "Caption 2 · 11"; textStyle: Typography.Caption2; color: Colors.tertiaryLabel }
        Item { width: 1; height: 8 }
        StyledText { text: "Rounded 12,345 steps"; textStyle: Typography.Title2; design: Typography.Rounded; weight: Font.Bold }
        StyledText { text: "Serif: A year of walking"; textStyle: Typography.Title2; design: Typography.Serif }
        StyledText { text: "Monospaced 00:42:17"; textStyle: Typography.Body; design: Typography.Monospaced }
        StyledText { text: "1111 proportional"; textStyle: Typography.Title2 }
        StyledText { text: "1111 tabular"; textStyle: Typography.Title2; monospacedDigits: true }
        StyledText { text: "8888 tabular"; textStyle: Typography.Title2; monospacedDigits: true }
        StyledText { text: "Emoji 🔥🚶‍♀️🏆 ok"; textStyle: Typography.Title3 }
        Row {
            spacing: 10
            StyledText { text: "Light"; weight: Font.Light }
            StyledText { text: "Regular" }
            StyledText { text: "Medium"; weight: Font.Medium }
            StyledText { text: "Semibold"; weight: Font.DemiBold }
            StyledText { text: "Bold"; weight: Font.Bold }
            StyledText { text: "Heavy"; weight: Font.ExtraBold }
        }
    }
}

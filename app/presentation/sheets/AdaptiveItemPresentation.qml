// The item-driven form of AdaptivePresentation: presents while `item` is set (a sheet when regular, a cover when
// compact) and sets it back to null when closed. The content reads the shown item as `presentedItem`.
import QtQuick
import Vexlo.Presentation

AdaptivePresentation {
    id: root

    property var item: null
    readonly property var presentedItem: item

    isPresented: item !== null && item !== undefined
    onIsPresentedChanged: {
        if (!isPresented)
            item = null
    }
}

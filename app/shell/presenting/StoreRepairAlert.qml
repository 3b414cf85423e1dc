// The alert after a launch that found a damaged store and set it aside: once, with what was rebuilt and what is
// gone; its one button (or Escape) closes it.
import QtQuick
import Vexlo.UI
import Vexlo.Shell

SystemAlert {
    id: alert

    required property ContentViewController controller

    contentName: "storeRepairAlert"
    name: "storeRepair"
    shown: controller.showsRepairNotice
    title: controller.repairNoticeTitle
    message: controller.repairNoticeMessage
    buttons: [
        { text: controller.repairNoticeButton, role: AlertLayout.Cancel, preferred: true, name: "storeRepairOK" }
    ]
    onButtonClicked: controller.dismissRepairNotice()
}

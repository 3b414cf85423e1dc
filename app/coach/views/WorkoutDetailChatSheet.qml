// The coach chat about the workout, as the workout detail screen presents it: the chat screen given the workout's
// chat, its title, the kind's colour and the screen's feedback state; its start-over asks the screen for new
// feedback and its close button ends the presentation.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.Coach

WorkoutChatView {
    id: root
    objectName: "workoutChatView"

    /// The detail screen's model: its chat, sheet title and feedback state, and its commands.
    required property var model
    /// The workout kind's colour: the person's bubbles.
    required property color workoutColor

    session: root.model.chatSession as WorkoutChatSession
    accent: root.workoutColor
    title: root.model.chatSheetTitle
    bottomAnchor: "chatBottomAnchor"
    feedback: root.model.aiFeedback
    isGeneratingFeedback: root.model.isGeneratingFeedback
    isFeedbackResolved: root.model.feedbackResolved

    onRegenerateFeedback: root.model.regenerateFeedback()
    onDismiss: root.model.showWorkoutChat = false
}

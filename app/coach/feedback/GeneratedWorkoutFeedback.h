#pragma once
// The two structured answers the language model fills for a workout: full feedback (an assessment, up to three
// tips, one thing to try next time) and the note on a very short workout. Each has its generation schema, whose
// property names and guides the model reads verbatim, and a partially generated form read from the snapshots of
// a streamed answer, in which a property the model has not reached yet is absent and a text may be cut.

#include "app/coach/feedback/WorkoutFeedbackContent.h"
#include "platform/lm/GenerationSchema.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace vexlo {

struct GeneratedWorkoutFeedback
{
    QString feedback;
    QStringList tips;
    QString tryNextTime;

    /// An object of `feedback`, `tips` (at most three) and `tryNextTime`, in this order.
    static lm::GenerationSchema generationSchema();
    /// Each property read by name as its type; a missing or mistyped one gives nothing and, in `error`, why.
    static std::optional<GeneratedWorkoutFeedback> fromGeneratedContent(const QJsonObject& content,
                                                                        QString* error = nullptr);
    /// The properties by name, in field order.
    QJsonObject generatedContent() const;
    WorkoutFeedbackContent content() const { return {feedback, tips, tryNextTime}; }

    bool operator==(const GeneratedWorkoutFeedback&) const = default;

    struct PartiallyGenerated
    {
        QUuid id; ///< the generation's identifier
        std::optional<QString> feedback;
        std::optional<QStringList> tips;
        std::optional<QString> tryNextTime;

        /// `id` is the generation's identifier, or a new one when there is none. A property that is present but
        /// not of its type gives nothing and, in `error`, why.
        static std::optional<PartiallyGenerated> fromGeneratedContent(const QJsonObject& content,
                                                                      std::optional<QUuid> id = std::nullopt,
                                                                      QString* error = nullptr);
        /// The answer so far as a display record: absent texts empty, absent tips none; nothing trimmed.
        WorkoutFeedbackContent content() const;
    };
};

struct GeneratedShortWorkoutNote
{
    QString message;

    /// An object of the one property `message`.
    static lm::GenerationSchema generationSchema();
    static std::optional<GeneratedShortWorkoutNote> fromGeneratedContent(const QJsonObject& content,
                                                                         QString* error = nullptr);
    QJsonObject generatedContent() const;
    /// The note in `feedback`, no tips and no next-time text.
    WorkoutFeedbackContent content() const { return {message, {}, {}}; }

    bool operator==(const GeneratedShortWorkoutNote&) const = default;

    struct PartiallyGenerated
    {
        QUuid id;
        std::optional<QString> message;

        static std::optional<PartiallyGenerated> fromGeneratedContent(const QJsonObject& content,
                                                                      std::optional<QUuid> id = std::nullopt,
                                                                      QString* error = nullptr);
    };
};

} // namespace vexlo

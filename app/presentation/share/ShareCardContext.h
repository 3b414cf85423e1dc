#pragma once
// The share card on screen, for the system's intents to hand out: a share preview publishes its card when its
// image is ready and withdraws it (by its own identifier) when the image goes or the preview closes.
#include <QDateTime>
#include <QImage>
#include <QString>

#include <optional>

namespace vexlo::presentation {

/// The composition root's one instance, handed to the share sheets through ShareServices; main thread only.
class ShareCardContext
{
public:
    struct Card
    {
        QString id;   ///< "workout-<UUID>" or "steps-..."
        QString name; ///< the title line as the preview shows it
        QString date; ///< the date line as the preview shows it
        QDateTime creationDate;
        QImage image; ///< as rendered on screen
    };

    const std::optional<Card>& current() const { return current_; }
    /// Makes `card` the current one, replacing any other.
    void setCurrent(Card card);
    /// Removes the current card only when it is `id`'s, so a newer card of another preview stays.
    void clearCurrent(const QString& id);

private:
    std::optional<Card> current_;
};

} // namespace vexlo::presentation

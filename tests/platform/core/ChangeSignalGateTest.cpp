// The shared change signal goes out only when a property it notifies reads differently.
#include "platform/core/ChangeSignalGate.h"

#include <QSignalSpy>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

using namespace vexlo;

namespace {

/// A gadget without equality: the gate cannot tell whether it changed.
struct Opaque
{
    Q_GADGET
public:
    int value = 0;
};

class Notified : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QStringList names READ names NOTIFY changed)
    Q_PROPERTY(int other READ other NOTIFY otherChanged)
    Q_PROPERTY(Opaque opaque READ opaque NOTIFY opaqueChanged)

public:
    int count() const { return count_; }
    QString title() const { return title_; }
    QStringList names() const { return names_; }
    int other() const { return other_; }
    Opaque opaque() const { return {}; }

    int count_ = 0;
    QString title_;
    QStringList names_;
    int other_ = 0;
    ChangeSignalGate changes{*this, &Notified::changed};
    ChangeSignalGate opaqueChanges{*this, &Notified::opaqueChanged};

Q_SIGNALS:
    void changed();
    void otherChanged();
    void opaqueChanged();
};

} // namespace

TEST(ChangeSignalGate, EmitsOnlyWhenAPropertyItNotifiesReadsDifferently)
{
    Notified object;
    QSignalSpy changed(&object, &Notified::changed);
    QSignalSpy other(&object, &Notified::otherChanged);
    EXPECT_TRUE(object.changes.notify()) << "nothing was read before";
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(object.changes.notify()) << "the same readings";
    EXPECT_EQ(changed.count(), 1);

    struct Step
    {
        const char* what;
        std::function<void(Notified&)> change;
        bool emits;
    };
    const Step steps[] = {
        {"a number", [](Notified& o) { o.count_ = 3; }, true},
        {"the same number", [](Notified& o) { o.count_ = 3; }, false},
        {"a text", [](Notified& o) { o.title_ = QStringLiteral("Runs"); }, true},
        {"a list", [](Notified& o) { o.names_ = {QStringLiteral("a")}; }, true},
        {"an equal list", [](Notified& o) { o.names_ = {QStringLiteral("a")}; }, false},
        {"a property of another signal", [](Notified& o) { o.other_ = 9; }, false},
        {"a change and its undoing",
         [](Notified& o) {
             o.count_ = 4;
             o.count_ = 3;
         },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        changed.clear();
        step.change(object);
        EXPECT_EQ(object.changes.notify(), step.emits);
        EXPECT_EQ(changed.count(), step.emits ? 1 : 0);
    }
    EXPECT_EQ(other.count(), 0) << "only its own signal";
}

TEST(ChangeSignalGate, SettlingTakesTheReadingsWithoutEmitting)
{
    Notified object;
    QSignalSpy changed(&object, &Notified::changed);
    object.count_ = 2;
    object.changes.settle();
    EXPECT_FALSE(object.changes.notify());
    EXPECT_EQ(changed.count(), 0);
    object.count_ = 5;
    EXPECT_TRUE(object.changes.notify());
    EXPECT_EQ(changed.count(), 1);
}

TEST(ChangeSignalGate, AValueItCannotCompareAlwaysCountsAsChanged)
{
    Notified object;
    QSignalSpy changed(&object, &Notified::opaqueChanged);
    object.opaqueChanges.settle();
    EXPECT_TRUE(object.opaqueChanges.notify());
    EXPECT_TRUE(object.opaqueChanges.notify());
    EXPECT_EQ(changed.count(), 2);
}

#include "ChangeSignalGateTest.moc"

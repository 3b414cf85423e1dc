#pragma once
// What the leaderboard's view tests share: the screens' addresses, a sample board, the services over the fake
// backend with the user opted in, and helpers that find, press and measure what a screen shows.

#include "app/leaderboard/screen/TrodboardScreenModel.h"
#include "tests/app/leaderboard/TrodboardScreenSupport.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace vexlo::test {

using leaderboard::TrodboardBoard;
using leaderboard::TrodboardManager;
using leaderboard::TrodboardScreenModel;

inline const QUrl screenUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Leaderboard/TrodboardView.qml"));
inline const QUrl manageUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Leaderboard/TrodboardManageGroupView.qml"));

/// Light and dark, compact (393) and regular (1024).
inline void grabAll(QmlHarness& harness, const QString& name)
{
    for (const QSize size : {QSize(393, 852), QSize(1024, 768)}) {
        harness.resize(size);
        harness.settle(400);
        const QString sized = name + (size.width() == 393 ? QStringLiteral("_compact") : QStringLiteral("_regular"));
        EXPECT_TRUE(harness.grabPngLightAndDark(sized, 400)) << sized.toStdString();
    }
    harness.resize({393, 852});
}

inline QJsonArray sampleBoard(const QUuid& me)
{
    const char* names[] = {"Emma", "Kenji", "Sofia", "Liam", "Aisha", "Marco", "Yuki"};
    const char* countries[] = {"us", "JP", "BR", "gb", "NG", "IT", "jp"};
    QJsonArray rows;
    for (int i = 0; i < 7; ++i) {
        QJsonObject row = boardRow(i + 1, i == 3 ? me : QUuid::createUuid(), 14000 - i * 1234, names[i]);
        row.insert(QStringLiteral("country_code"), QString::fromLatin1(countries[i]));
        rows.append(row);
    }
    return rows;
}

/// The items of that name on show (a presentation may hold its content twice, one of them hidden).
inline QList<QQuickItem*> shown(const QmlHarness& harness, const QString& name)
{
    QList<QQuickItem*> out;
    for (auto* object : harness.findAll(name)) {
        auto* item = qobject_cast<QQuickItem*>(object);
        if (QmlHarness::isShown(item))
            out << item;
    }
    return out;
}

/// How far a pixel is from a colour: the largest difference of a channel.
inline int distance(QRgb a, QColor b)
{
    return std::max({std::abs(qRed(a) - b.red()), std::abs(qGreen(a) - b.green()), std::abs(qBlue(a) - b.blue())});
}

/// The pixels of `image` inside `rect` (scene points) that are not `background`.
inline int pixelsApart(const QImage& image, const QRectF& rect, QColor background)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels = QRectF(rect.topLeft() * ratio, rect.size() * ratio).toAlignedRect() & image.rect();
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            count += distance(image.pixel(x, y), background) > 24 ? 1 : 0;
    }
    return count;
}

/// Presses the shown button of that name.
inline bool press(const QmlHarness& harness, const QString& name)
{
    const auto items = shown(harness, name);
    if (items.isEmpty())
        return false;
    return QMetaObject::invokeMethod(items.first(), "triggered");
}

class ViewFixture : public ScreenFixture
{
protected:
    QVariantMap properties() { return {{QStringLiteral("services"), QVariant::fromValue(services.get())}}; }
    TrodboardScreenModel* model(QmlHarness& harness)
    {
        return harness.root()->property("model").value<TrodboardScreenModel*>();
    }
    void optIn()
    {
        client.scriptJson("trodboard_members", R"([{"user_id":"x","joined_at":"2025-03-01"}])");
        client.scriptJson("list_my_trodboard_groups", "[]");
        ASSERT_TRUE(waitFor([&](auto done) { manager->refreshMembershipStatus(done); }));
        ASSERT_TRUE(manager->isOptedIn());
        client.script("user_daily_stats", QJsonValue());
        client.scriptJson("get_trodboard_streak", R"([{"user_id":"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d","streak":4}])");
        client.scriptJson("get_world_stats", R"([{"total_users":206,"all_time_steps":76000000}])");
    }
};

/// A group board of `rows`, the group listed and shown.
/// Twelve countries of equal figures: a list of top countries longer than a sheet shows.
inline QJsonArray twelveCountries()
{
    QJsonArray countries;
    for (const char* code : {"SE", "DE", "US", "JP", "BR", "NG", "IT", "GB", "NO", "IS", "FR", "ES"})
        countries.append(QJsonObject{{"country_code", code}, {"total_steps", 1000000}, {"total_distance", 700}});
    return countries;
}

inline QUuid showGroup(FakeBackendClient& client, TrodboardManager& manager, const QJsonArray& rows,
                       const QString& name = QStringLiteral("Sunday walkers"),
                       const QString& code = QStringLiteral("SW4K"))
{
    const QUuid group = QUuid::createUuid();
    client.script("list_my_trodboard_groups", QJsonValue(QJsonArray{groupRow(group, name, code)}));
    client.script("get_trodboard", QJsonValue(rows));
    manager.setSelectedBoard(TrodboardBoard::group(group));
    return group;
}

inline QList<QQuickItem*> itemsOf(const QmlHarness& harness, const QString& name)
{
    QList<QQuickItem*> out;
    for (auto* object : harness.findAll(name)) {
        if (auto* item = qobject_cast<QQuickItem*>(object))
            out << item;
    }
    return out;
}

inline QStringList shownTexts(const QmlHarness& harness, const QString& name)
{
    QStringList out;
    for (auto* item : shown(harness, name))
        out << item->property("text").toString();
    return out;
}

} // namespace vexlo::test

/*
 * Turns the hardware and name texts of a health record into a display name with a watch or phone
 * symbol. Matching runs in two passes: the hardware identifiers are first looked up exactly in a
 * product table, and when none of them hits, the same identifiers and then the device's model and
 * name are searched for the words "watch" and "phone". The symbol follows the text that matched,
 * while the name comes from the table or from the device itself. The table is shared by all
 * lookups and does not change once built.
 */
#include "app/workouts/model/WorkoutRecordingDevice.h"

#include <QHash>

namespace vexlo {

namespace {

const QHash<QString, QString>& productTable()
{
    // The lambda runs on the first call only; initialization of a local static is thread-safe, and
    // callers then share the same const map.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> map;
        // Adds one key per minor number, both ends included: (5, 9, 12) gives "Watch5,9" to
        // "Watch5,12". Ranges of one major must not overlap, since a later insert replaces the
        // earlier name. Numbers between ranges, such as "Watch5,6", stay unknown.
        const auto watches = [&](int major, int from, int to, const char* name) {
            for (int minor = from; minor <= to; ++minor)
                map.insert(QStringLiteral("Watch%1,%2").arg(major).arg(minor), QString::fromLatin1(name));
        };
        watches(4, 1, 4, "Apple Watch Series 4");
        watches(5, 1, 4, "Apple Watch Series 5");
        watches(5, 9, 12, "Apple Watch SE");
        watches(6, 1, 4, "Apple Watch Series 6");
        watches(6, 6, 9, "Apple Watch Series 7");
        watches(6, 10, 13, "Apple Watch SE (2nd generation)");
        watches(6, 14, 17, "Apple Watch Series 8");
        watches(6, 18, 18, "Apple Watch Ultra");
        watches(7, 1, 4, "Apple Watch Series 9");
        watches(7, 5, 5, "Apple Watch Ultra 2");
        watches(7, 8, 11, "Apple Watch Series 10");
        watches(7, 12, 12, "Apple Watch Ultra 3");
        watches(7, 13, 16, "Apple Watch SE 3");
        watches(7, 17, 20, "Apple Watch Series 11");
        // Listed singly because the numbers do not follow the product names: "iPhone14,5" is an
        // iPhone 13, "iPhone14,7" an iPhone 14.
        const std::pair<const char*, const char*> phones[] = {
            {"iPhone11,2", "iPhone XS"},
            {"iPhone11,4", "iPhone XS Max"},
            {"iPhone11,6", "iPhone XS Max"},
            {"iPhone11,8", "iPhone XR"},
            {"iPhone12,1", "iPhone 11"},
            {"iPhone12,3", "iPhone 11 Pro"},
            {"iPhone12,5", "iPhone 11 Pro Max"},
            {"iPhone12,8", "iPhone SE (2nd generation)"},
            {"iPhone13,1", "iPhone 12 mini"},
            {"iPhone13,2", "iPhone 12"},
            {"iPhone13,3", "iPhone 12 Pro"},
            {"iPhone13,4", "iPhone 12 Pro Max"},
            {"iPhone14,2", "iPhone 13 Pro"},
            {"iPhone14,3", "iPhone 13 Pro Max"},
            {"iPhone14,4", "iPhone 13 mini"},
            {"iPhone14,5", "iPhone 13"},
            {"iPhone14,6", "iPhone SE (3rd generation)"},
            {"iPhone14,7", "iPhone 14"},
            {"iPhone14,8", "iPhone 14 Plus"},
            {"iPhone15,2", "iPhone 14 Pro"},
            {"iPhone15,3", "iPhone 14 Pro Max"},
            {"iPhone15,4", "iPhone 15"},
            {"iPhone15,5", "iPhone 15 Plus"},
            {"iPhone16,1", "iPhone 15 Pro"},
            {"iPhone16,2", "iPhone 15 Pro Max"},
            {"iPhone17,1", "iPhone 16 Pro"},
            {"iPhone17,2", "iPhone 16 Pro Max"},
            {"iPhone17,3", "iPhone 16"},
            {"iPhone17,4", "iPhone 16 Plus"},
            {"iPhone17,5", "iPhone 16e"},
            {"iPhone18,1", "iPhone 17 Pro"},
            {"iPhone18,2", "iPhone 17 Pro Max"},
            {"iPhone18,3", "iPhone 17"},
            {"iPhone18,4", "iPhone Air"},
            {"iPhone18,5", "iPhone 17e"},
        };
        for (const auto& [key, name] : phones)
            map.insert(QString::fromLatin1(key), QString::fromLatin1(name));
        return map;
    }();
    return table;
}

// Whatever lacks "watch" gets the phone symbol, so callers pass only text already known to name
// one of the two.
QString symbolFor(const QString& text)
{
    return text.contains(QLatin1String("watch"), Qt::CaseInsensitive) ? QStringLiteral("applewatch")
                                                                      : QStringLiteral("iphone");
}

} // namespace

std::optional<QString> WorkoutRecordingDevice::productName(const QString& identifier)
{
    const auto& table = productTable();
    // The match is exact and case-sensitive; "watch7,3" finds nothing here and is left to the word
    // search in `from`.
    const auto it = table.constFind(identifier);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<WorkoutRecordingDevice> WorkoutRecordingDevice::from(const std::optional<health::Device>& device,
                                                                   const health::SourceRevision& sourceRevision)
{
    // Order is priority: the device's own hardware version is tried before the product type of the
    // source revision.
    QStringList identifiers;
    if (device && !device->hardwareVersion.isEmpty())
        identifiers << device->hardwareVersion;
    if (!sourceRevision.productType.isEmpty())
        identifiers << sourceRevision.productType;
    // Every identifier gets its table lookup before any word search, so an unlisted "Watch5,6"
    // does not hide a listed "Watch7,3" behind it.
    for (const QString& identifier : identifiers) {
        if (const auto name = productName(identifier))
            return WorkoutRecordingDevice{*name, symbolFor(identifier)};
    }
    // Identifiers stay in front, so a hardware text decides between watch and phone before a model
    // or a name can.
    QStringList texts = identifiers;
    if (device) {
        if (!device->model.isEmpty())
            texts << device->model;
        if (!device->name.isEmpty())
            texts << device->name;
    }
    // A device the table does not know goes by its own name (the simulated watch is "Vexlo Simulated Watch"), not by
    // a product name it may not have.
    const QString ownName = device ? device->name.trimmed() : QString();
    for (const QString& text : texts) {
        // The first text holding either word wins, and within one text "watch" is tested before
        // "phone". A name of blanks only was trimmed to empty and takes the generic wording.
        if (text.contains(QLatin1String("watch"), Qt::CaseInsensitive))
            return WorkoutRecordingDevice{ownName.isEmpty() ? QStringLiteral("a watch") : ownName, symbolFor(text)};
        if (text.contains(QLatin1String("phone"), Qt::CaseInsensitive))
            return WorkoutRecordingDevice{ownName.isEmpty() ? QStringLiteral("a phone") : ownName, symbolFor(text)};
    }
    return std::nullopt;
}

std::optional<WorkoutRecordingDevice> WorkoutRecordingDevice::from(const health::Workout& workout)
{
    return from(workout.device, workout.sourceRevision);
}

} // namespace vexlo

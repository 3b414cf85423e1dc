/*
 * Holds the coordinate maths, the process-wide path of the simulation file and the stored answer
 * to the location permission question. The permission object loads its state from a JSON file when
 * built and needs a prompt installed before it can ask. A request then passes through the prompt
 * to the user, comes back through the main thread, and is saved before listeners hear of a change.
 * One question is open at a time.
 */
#include "platform/location/LocationService.h"

#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/location/PositioningLocationService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>

#include <cmath>
#include <mutex>

namespace vexlo::location {
namespace {

const auto tag = u"Location";

// Guards simulationOverride: the setter and the getter both lock it, and the getter copies the
// string while the lock is held.
std::mutex simulationMutex;
QString simulationOverride;

} // namespace

// Haversine formula on a sphere, in metres. One degree of latitude gives about 111195 m. The
// squared sines make the 180° meridian harmless: from 179.9° to -179.9° is measured as 0.2°, not
// 359.8°.
double Location::distance(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double earthRadius = 6371008.8;
    constexpr double toRadians = M_PI / 180.0;
    const double dLat = (lat2 - lat1) * toRadians;
    const double dLon = (lon2 - lon1) * toRadians;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1 * toRadians) * std::cos(lat2 * toRadians) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root just above 1 for opposite points of the globe, where asin would
    // give NaN; hence the cap.
    return 2 * earthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

bool Location::isValidCoordinate(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90 &&
           std::abs(longitude) <= 180;
}

double Location::distanceTo(const Location& other) const
{
    return distance(latitude, longitude, other.latitude, other.longitude);
}

LocationService* LocationService::create(LocationAuthorization& authorization, QObject* parent)
{
    return new PositioningLocationService(authorization, nullptr, false, parent);
}

void setSimulationFile(const QString& path)
{
    std::lock_guard lock(simulationMutex);
    simulationOverride = path;
}

QString simulationFile()
{
    std::lock_guard lock(simulationMutex);
    return simulationOverride;
}

QString LocationAuthorization::defaultPath()
{
    return DataDirectory::platform() + QStringLiteral("/location.json");
}

// A missing or unreadable file leaves the defaults: not determined, never asked for always. Broken
// JSON reads as an empty object with the same result, and a status outside 0 to 4, such as 7, is
// ignored.
LocationAuthorization::LocationAuthorization(QString filePath, QObject* parent)
    : QObject(parent), filePath_(std::move(filePath))
{
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const auto object = QJsonDocument::fromJson(file.readAll()).object();
    const int raw = object.value(QStringLiteral("status")).toInt(0);
    if (raw >= 0 && raw <= 4)
        status_ = static_cast<AuthorizationStatus>(raw);
    askedForAlways_ = object.value(QStringLiteral("askedForAlways")).toBool();
}

void LocationAuthorization::setPrompt(Prompt prompt)
{
    prompt_ = std::move(prompt);
}

void LocationAuthorization::request(Question question)
{
    const bool upgrade = status_ == AuthorizationStatus::AuthorizedWhenInUse && question == Question::Always;
    // Passes in two cases: nothing was answered yet, or when-in-use is granted and always was
    // never asked for. Denied, restricted and always end here.
    if (status_ != AuthorizationStatus::NotDetermined && !(upgrade && !askedForAlways_))
        return; // answered before: the platform does not ask again
    if (promptOpen_)
        return;
    if (!prompt_) {
        Log::line(tag, QStringLiteral("Cannot ask for location permission: no permission prompt is installed"));
        return;
    }
    // Set before the prompt runs, so a request made from inside it stops at the check above.
    promptOpen_ = true;
    QPointer<LocationAuthorization> self(this);
    // Shared by all copies of the callback, so a second answer is dropped whichever copy delivers
    // it. The QPointer covers an answer that comes after this object is gone.
    auto answeredOnce = std::make_shared<bool>(false);
    prompt_(question, [self, question, answeredOnce](bool allowed) {
        if (*answeredOnce || !self)
            return;
        *answeredOnce = true;
        MainThread::dispatch(self, [self, question, allowed] { self->answered(question, allowed); });
    });
}

// A refused upgrade keeps when-in-use, while a refused first question gives denied. Either way a
// question for always is marked as asked, so it is not put again.
void LocationAuthorization::answered(Question question, bool allowed)
{
    promptOpen_ = false;
    const AuthorizationStatus before = status_;
    if (question == Question::Always)
        askedForAlways_ = true;
    if (before == AuthorizationStatus::AuthorizedWhenInUse) {
        if (allowed)
            status_ = AuthorizationStatus::AuthorizedAlways;
    } else {
        status_ = !allowed ? AuthorizationStatus::Denied
                           : (question == Question::Always ? AuthorizationStatus::AuthorizedAlways
                                                           : AuthorizationStatus::AuthorizedWhenInUse);
    }
    // Saved even when the status is unchanged, since a refused upgrade still has to record
    // askedForAlways_.
    save();
    if (status_ != before)
        Q_EMIT statusChanged(status_);
}

// QSaveFile replaces the old file only on commit, so a failed write leaves the earlier answer in
// place. A failure is logged, and the status in memory still holds for this run.
void LocationAuthorization::save() const
{
    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    QSaveFile file(filePath_);
    const QJsonObject object{{QStringLiteral("status"), static_cast<int>(status_)},
                             {QStringLiteral("askedForAlways"), askedForAlways_}};
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) < 0 ||
        !file.commit())
        Log::line(tag, QStringLiteral("Failed to store the location permission in %1").arg(filePath_));
}

} // namespace vexlo::location

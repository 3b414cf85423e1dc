/*
 * Keeps one slot per placed widget and takes it through load, show and render: load fetches a
 * timeline from the kind, show picks the entry for a moment, and render draws it, saves the PNG
 * and announces it. A load follows from a board change, from a changed reload record found by the
 * poll timer, or from a due time found by the entry timer. These paths end in scheduleNext, which
 * aims the one entry timer at the nearest coming moment. Board changes save the slots in memory
 * over the stored file, so start has to fill the slots first.
 */
#include "platform/widgets/WidgetHost.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

#include <QBuffer>
#include <QFile>
#include <QUuid>

#include <algorithm>

namespace vexlo::widgets {

namespace {

constexpr QStringView tag = u"Widgets";

/// The index of the entry to show at `now`: the last one whose date has come, else the first.
int entryIndexAt(const Timeline& timeline, const QDateTime& now)
{
    // The scan runs to the end, so the highest index with a past date wins. Entries at 10:00,
    // 11:00 and 12:00 give 1 at 11:30 and 0 at 09:00; an empty timeline gives -1.
    int index = timeline.entries.isEmpty() ? -1 : 0;
    for (int i = 0; i < timeline.entries.size(); ++i) {
        if (timeline.entries[i].date <= now)
            index = i;
    }
    return index;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

ui::ViewRenderer::Result renderEntry(const ui::ViewRenderer& renderer, const WidgetKind& kind, WidgetFamily family,
                                     const TimelineEntry& entry, qreal scale)
{
    return renderer.render(
        kind.view(), familySize(family), scale,
        {{QStringLiteral("family"), familyName(family)}, {QStringLiteral("entry"), entry.properties}});
}

QVariantMap effectiveConfiguration(const WidgetKind& kind, const QVariantMap& stored)
{
    // Walking the defaults rather than the stored map is what keeps unknown keys out. Defaults {a:
    // 1, b: 2} with stored {b: 5, c: 9} give {a: 1, b: 5}.
    QVariantMap configuration = kind.defaultConfiguration();
    for (auto it = configuration.begin(); it != configuration.end(); ++it) {
        if (stored.contains(it.key()))
            it.value() = stored.value(it.key());
    }
    return configuration;
}

WidgetHost::WidgetHost(QQmlEngine& engine, WidgetKinds kinds, const Options& options)
    : directory_(options.directory.isEmpty() ? WidgetStore::defaultDirectory() : options.directory), options_(options),
      kinds_(std::move(kinds)), renderer_(engine), entryTimer_(this, [this] { updateToNow(); }),
      pollTimer_(this, [this] { checkReloadRecord(); })
{
}

WidgetHost::~WidgetHost() = default;

WidgetKind* WidgetHost::kind(const QString& name) const
{
    const auto found = std::find_if(kinds_.begin(), kinds_.end(), [&](const auto& k) { return k->kind() == name; });
    return found == kinds_.end() ? nullptr : found->get();
}

void WidgetHost::start()
{
    slots_.clear();
    // One moment serves the whole start, so the widgets are built and scheduled against the same
    // time.
    const QDateTime now = Clock::now();
    const WidgetStore::Configurations stored = WidgetStore::readConfigurations(directory_);
    if (!stored.readable) {
        // The next change writes a fresh file; the unreadable one is kept beside it, not lost.
        const QString path = WidgetStore::configurationsPath(directory_);
        QFile::rename(path, path + QStringLiteral(".unreadable-") + QString::number(now.toMSecsSinceEpoch()));
    }
    for (const PlacedWidget& placed : stored.widgets) {
        WidgetKind* placedKind = kind(placed.kind);
        if (!placedKind || !placedKind->families().contains(placed.family)) {
            Log::line(tag, QStringLiteral("a placed widget of kind %1 in %2 is not offered; it is not shown")
                               .arg(placed.kind, familyName(placed.family)));
            continue;
        }
        // The slot borrows a raw pointer to a kind owned by `kinds_`, which therefore must not
        // lose elements while slots exist.
        Slot added{placed, placedKind, {}, {}, -1, {}, 0};
        added.placed.configuration = effectiveConfiguration(*placedKind, placed.configuration);
        slots_.push_back(std::move(added));
    }
    // Loading waits until the slots are all in place: load emits pictureChanged, and growing the
    // vector could move a slot that is in use.
    for (Slot& each : slots_)
        load(each, now);
    // Requests made before the host ran are answered by the first build above.
    seenReloads_ = WidgetStore::readReloadRecord(directory_);
    scheduleNext(now);
    pollTimer_.startRepeating(options_.reloadPoll);
    Q_EMIT widgetsChanged();
}

QList<PlacedWidget> WidgetHost::widgets() const
{
    QList<PlacedWidget> placed;
    for (const Slot& each : slots_)
        placed.append(each.placed);
    return placed;
}

QString WidgetHost::addWidget(const QString& kindName, WidgetFamily family)
{
    WidgetKind* added = kind(kindName);
    if (!added || !added->families().contains(family))
        return {};
    // The id also names the snapshot file, and braces are left out of it.
    QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    slots_.push_back(Slot{{id, kindName, family, added->defaultConfiguration()}, added, {}, {}, -1, {}, 0});
    const QDateTime now = Clock::now();
    load(slots_.back(), now);
    save();
    scheduleNext(now);
    Q_EMIT widgetsChanged();
    return id;
}

void WidgetHost::removeWidget(const QString& id)
{
    const auto found = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.placed.id == id; });
    if (found == slots_.end())
        return;
    slots_.erase(found);
    QFile::remove(WidgetStore::snapshotPath(directory_, id));
    save();
    // The timer may have been waiting for a moment of the removed widget, so the next one is
    // worked out anew.
    scheduleNext(Clock::now());
    Q_EMIT widgetsChanged();
}

void WidgetHost::configureWidget(const QString& id, const QVariantMap& configuration)
{
    Slot* configured = slot(id);
    if (!configured)
        return;
    // The new map is laid over the kind's defaults, not over the present configuration: a key the
    // caller leaves out goes back to its default.
    configured->placed.configuration = effectiveConfiguration(*configured->kind, configuration);
    const QDateTime now = Clock::now();
    load(*configured, now);
    save();
    scheduleNext(now);
    Q_EMIT widgetsChanged();
}

const TimelineEntry* WidgetHost::currentEntry(const QString& id) const
{
    const Slot* shown = slot(id);
    if (!shown || shown->shownIndex < 0)
        return nullptr;
    // The pointer leads into the slot's own timeline. It holds only until that widget is loaded
    // again or the slots change, so callers should use it at once and not keep it.
    return &shown->timeline.entries[shown->shownIndex];
}

QImage WidgetHost::picture(const QString& id) const
{
    const Slot* shown = slot(id);
    return shown ? shown->image : QImage();
}

int WidgetHost::pictureGeneration(const QString& id) const
{
    const Slot* shown = slot(id);
    return shown ? shown->generation : 0;
}

QImage WidgetHost::placeholderPicture(const QString& kindName, WidgetFamily family)
{
    const QString key = kindName + QLatin1Char('/') + familyName(family);
    if (const auto found = placeholders_.constFind(key); found != placeholders_.constEnd())
        return *found;
    const WidgetKind* shown = kind(kindName);
    if (!shown)
        return {};
    const auto result = renderEntry(renderer_, *shown, family, shown->placeholder(family), options_.scale);
    if (result.image.isNull())
        Log::line(tag, QStringLiteral("the placeholder of %1 cannot be drawn: %2").arg(kindName, result.error));
    // A null image from a failed drawing is kept too, so the failure is logged once per kind and
    // family and not tried again. An unknown kind returned earlier and leaves no entry.
    placeholders_.insert(key, result.image);
    return result.image;
}

void WidgetHost::checkReloadRecord()
{
    const ReloadRecord record = WidgetStore::readReloadRecord(directory_);
    if (record == seenReloads_)
        return;
    // Stamps are compared for being different, not for being later.
    const bool all = record.all != seenReloads_.all;
    QStringList kinds;
    for (auto it = record.kinds.begin(); it != record.kinds.end(); ++it) {
        // A kind not seen before reads as 0 here, and the store drops stamps of 0 or less, so its
        // first request always counts as a change.
        if (seenReloads_.kinds.value(it.key()) != it.value())
            kinds.append(it.key());
    }
    seenReloads_ = record;
    const QDateTime now = Clock::now();
    for (Slot& each : slots_) {
        if (all || kinds.contains(each.placed.kind))
            load(each, now);
    }
    scheduleNext(now);
}

void WidgetHost::updateToNow()
{
    const QDateTime now = Clock::now();
    for (Slot& each : slots_) {
        const QDateTime due = reloadDue(each);
        // An invalid due time means the widget has no reload of its own. load shows the right
        // entry itself, so show is needed only for the widgets that keep their timeline.
        if (due.isValid() && due <= now)
            load(each, now);
        else
            show(each, now);
    }
    scheduleNext(now);
}

WidgetHost::Slot* WidgetHost::slot(const QString& id)
{
    const auto found = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.placed.id == id; });
    return found == slots_.end() ? nullptr : &*found;
}

const WidgetHost::Slot* WidgetHost::slot(const QString& id) const
{
    // The cast only reuses the search of the other overload, which changes nothing; the result is
    // const again for the caller.
    return const_cast<WidgetHost*>(this)->slot(id);
}

void WidgetHost::load(Slot& loaded, const QDateTime& now)
{
    loaded.timeline = loaded.kind->timeline(loaded.placed.configuration, loaded.placed.family, now);
    // After this a loaded timeline has at least one entry. render indexes the entries and
    // reloadDue takes the last one without checking, so both depend on it.
    if (loaded.timeline.entries.isEmpty())
        loaded.timeline.entries.append(loaded.kind->placeholder(loaded.placed.family));
    loaded.loadedAt = now;
    // Without this reset, a new timeline whose entry to show has the same index as the old one,
    // often 0, would look unchanged to show and keep the old picture.
    loaded.shownIndex = -1;
    show(loaded, now);
}

void WidgetHost::show(Slot& shown, const QDateTime& now)
{
    const int index = entryIndexAt(shown.timeline, now);
    // A timer run meant for another widget ends here, without drawing or writing a file.
    if (index == shown.shownIndex)
        return;
    // Set before render, which finds its entry through this index.
    shown.shownIndex = index;
    render(shown);
}

void WidgetHost::render(Slot& rendered)
{
    const TimelineEntry& entry = rendered.timeline.entries[rendered.shownIndex];
    const auto result = renderEntry(renderer_, *rendered.kind, rendered.placed.family, entry, options_.scale);
    if (result.image.isNull()) {
        Log::line(tag, QStringLiteral("the widget %1 cannot be drawn: %2").arg(rendered.placed.kind, result.error));
        // The previous picture and its generation stay, and no signal goes out.
        return;
    }
    rendered.image = result.image;
    // Raised before the signal, so a receiver that asks for the generation gets the number of the
    // new picture.
    ++rendered.generation;
    WidgetStore::writePrivateFile(WidgetStore::snapshotPath(directory_, rendered.placed.id), pngBytes(result.image));
    Q_EMIT pictureChanged(rendered.placed.id);
}

QDateTime WidgetHost::reloadDue(const Slot& timed) const
{
    // As on the phone, a kind gets a budget: its own reloads come no sooner than a minimum after the last build,
    // so a timeline whose last entry is already past does not rebuild in a loop.
    const QDateTime earliest = timed.loadedAt.addSecs(options_.minimumReloadInterval.count());
    switch (timed.timeline.policy) {
    case ReloadPolicy::AtEnd:
        // With a 60 second minimum and a build at 10:00:00, a last entry at 10:00:30 gives
        // 10:01:00, while one at 10:05:00 gives 10:05:00.
        return std::max(timed.timeline.entries.constLast().date, earliest);
    case ReloadPolicy::After:
        // Without a valid date the result is invalid, which updateToNow and scheduleNext both take
        // as no reload of its own.
        return timed.timeline.reloadAfter.isValid() ? std::max(timed.timeline.reloadAfter, earliest) : QDateTime();
    case ReloadPolicy::Never:
        return {};
    }
    return {};
}

void WidgetHost::scheduleNext(const QDateTime& now)
{
    QDateTime next;
    const auto consider = [&](const QDateTime& at) {
        if (at.isValid() && at > now && (!next.isValid() || at < next))
            next = at;
    };
    // Each slot offers up to two moments, the date of the entry after the shown one and its own
    // reload. At 10:00, a next entry at 10:15 and a reload due at 10:01 set the timer to 60000 ms.
    for (const Slot& each : slots_) {
        if (each.shownIndex + 1 < each.timeline.entries.size())
            consider(each.timeline.entries[each.shownIndex + 1].date);
        consider(reloadDue(each));
    }
    if (!next.isValid()) {
        // With no moment ahead only the poll timer goes on, so a reload request is still noticed.
        entryTimer_.stop();
        return;
    }
    entryTimer_.start(std::chrono::milliseconds(std::max<qint64>(1, now.msecsTo(next))));
}

void WidgetHost::save() const
{
    // The whole board is written in slot order, which is the order the next start reads back.
    WidgetStore::writeConfigurations(directory_, widgets());
}

} // namespace vexlo::widgets

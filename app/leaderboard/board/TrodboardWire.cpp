#include "app/leaderboard/board/TrodboardWire.h"

#include "app/foundation/DayCalendar.h"
#include "app/foundation/DayKey.h"
#include "app/foundation/RawTextEnum.h"
#include "app/foundation/RecordJson.h"

#include <QDate>

namespace vexlo::leaderboard::wire {

namespace {

/// Reads the keys of one answer object; the first unreadable required key (or mistyped optional one) is kept
/// as the error.
class Reader
{
public:
    // Keeps a reference to the object, not a copy, so the object must outlive the Reader. The
    // index serves only the error text.
    Reader(const QJsonObject& object, qsizetype index) : object_(object), index_(index) {}

    QString string(const char* key) { return required<QString>(key, "a string", stringOf); }
    QUuid uuid(const char* key) { return required<QUuid>(key, "a UUID", RecordCoding::uuidOf); }
    qint64 integer(const char* key) { return required<qint64>(key, "an integer", RecordCoding::integerOf); }
    double number(const char* key) { return required<double>(key, "a number", numberOf); }
    bool boolean(const char* key) { return required<bool>(key, "a boolean", boolOf); }

    std::optional<QString> optionalString(const char* key) { return optional<QString>(key, "a string", stringOf); }
    std::optional<qint64> optionalInteger(const char* key)
    {
        return optional<qint64>(key, "an integer", RecordCoding::integerOf);
    }
    std::optional<double> optionalNumber(const char* key) { return optional<double>(key, "a number", numberOf); }

    const QString& error() const { return error_; }

private:
    static std::optional<QString> stringOf(const QJsonValue& v)
    {
        return v.isString() ? std::optional(v.toString()) : std::nullopt;
    }
    static std::optional<double> numberOf(const QJsonValue& v)
    {
        return v.isDouble() ? std::optional(v.toDouble()) : std::nullopt;
    }
    static std::optional<bool> boolOf(const QJsonValue& v)
    {
        return v.isBool() ? std::optional(v.toBool()) : std::nullopt;
    }

    // Gives a default T on failure, so the row lambdas can read key after key without checks. That
    // default is only a filler: the caller must look at error() before using the row.
    template <typename T, typename Read> T required(const char* key, const char* what, Read read)
    {
        const QJsonValue v = object_.value(QLatin1String(key));
        if (const auto value = read(v))
            return *value;
        fail(key, what, v);
        return T{};
    }
    template <typename T, typename Read> std::optional<T> optional(const char* key, const char* what, Read read)
    {
        const QJsonValue v = object_.value(QLatin1String(key));
        // Absent and null both count as no value and leave no error. A value that is present but
        // does not read is an error, just as for a required key.
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        if (auto value = read(v))
            return value;
        fail(key, what, v);
        return std::nullopt;
    }
    void fail(const char* key, const char* what, const QJsonValue& v)
    {
        // Later failures in the same element are ignored, so the text names the first bad key in
        // the order the lambda reads them.
        if (!error_.isEmpty())
            return;
        // "of another type" covers every present, non-null value that the read function turned
        // down. A third element without steps gives: element 2: "steps" is missing, expected an
        // integer.
        const char* found = v.isUndefined() ? "missing" : v.isNull() ? "null" : "of another type";
        error_ = QStringLiteral("element %1: \"%2\" is %3, expected %4")
                     .arg(index_)
                     .arg(QLatin1String(key), QLatin1String(found), QLatin1String(what));
    }

    const QJsonObject& object_;
    qsizetype index_;
    QString error_;
};

/// An array of objects, each read by `read`; the first element that does not read fails the whole answer.
template <typename T, typename Read> Decoded<QList<T>> decodeArray(const QJsonValue& answer, Read read)
{
    // A null or a lone object fails here, while an empty array passes and gives an empty list, so
    // "no rows" and "unreadable" stay apart.
    if (!answer.isArray())
        return QStringLiteral("the answer is no array");
    const QJsonArray array = answer.toArray();
    QList<T> out;
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue element = array.at(i);
        if (!element.isObject())
            return QStringLiteral("element %1 is no object").arg(i);
        // Needs its own name: the Reader refers to it until the error has been checked, so a
        // temporary passed to the constructor would be gone too early.
        const QJsonObject object = element.toObject();
        Reader reader(object, i);
        T value = read(reader);
        // Checked before the append, so a row with filler values never gets into the list. Rows
        // already read are dropped with it.
        if (!reader.error().isEmpty())
            return reader.error();
        out.append(std::move(value));
    }
    return out;
}

// Without a group the key is absent altogether. The parameter builders that may be limited to a
// group share this, so they name and write the id alike.
void insertGroup(QJsonObject& object, const std::optional<QUuid>& groupId)
{
    if (groupId)
        object.insert(QStringLiteral("p_group_id"), uuidText(*groupId));
}

} // namespace

Decoded<QList<MembershipRow>> decodeMembershipRows(const QJsonValue& answer)
{
    return decodeArray<MembershipRow>(answer, [](Reader& r) {
        MembershipRow row;
        // Kept as plain text, unlike the ids in the other rows, so any string passes here and its
        // letter case stays as sent.
        row.user_id = r.string("user_id");
        row.joined_at = r.string("joined_at");
        return row;
    });
}

Decoded<QList<GroupRow>> decodeGroupRows(const QJsonValue& answer)
{
    return decodeArray<GroupRow>(answer, [](Reader& r) {
        GroupRow row;
        row.id = r.uuid("id");
        row.name = r.string("name");
        row.invite_code = r.string("invite_code");
        row.is_admin = r.boolean("is_admin");
        row.member_count = r.integer("member_count");
        // Only has to be a string at this point. Whether it is a day is settled in toGroup, so a
        // bad day does not fail the list.
        row.joined_at = r.string("joined_at");
        return row;
    });
}

Decoded<QList<CreateResult>> decodeCreateResults(const QJsonValue& answer)
{
    return decodeArray<CreateResult>(answer, [](Reader& r) {
        CreateResult row;
        row.id = r.uuid("id");
        row.invite_code = r.string("invite_code");
        return row;
    });
}

Decoded<QUuid> decodeJoinResult(const QJsonValue& answer)
{
    // This answer is a bare value and not an array, so it bypasses decodeArray and its error text
    // has no element number.
    if (const auto id = RecordCoding::uuidOf(answer))
        return *id;
    return QStringLiteral("the answer is no UUID string");
}

Decoded<QList<MemberListRow>> decodeMemberListRows(const QJsonValue& answer)
{
    return decodeArray<MemberListRow>(answer, [](Reader& r) {
        MemberListRow row;
        row.user_id = r.uuid("user_id");
        row.display_name = r.optionalString("display_name");
        row.avatar_url = r.optionalString("avatar_url");
        row.country_code = r.optionalString("country_code");
        row.joined_at = r.string("joined_at");
        row.is_admin = r.boolean("is_admin");
        return row;
    });
}

Decoded<QList<BoardRow>> decodeBoardRows(const QJsonValue& answer)
{
    return decodeArray<BoardRow>(answer, [](Reader& r) {
        BoardRow row;
        row.rank = r.integer("rank");
        row.user_id = r.uuid("user_id");
        row.display_name = r.optionalString("display_name");
        row.avatar_url = r.optionalString("avatar_url");
        row.country_code = r.optionalString("country_code");
        row.steps = r.integer("steps");
        row.distance = r.number("distance");
        return row;
    });
}

Decoded<QList<WinnerRow>> decodeWinnerRows(const QJsonValue& answer)
{
    return decodeArray<WinnerRow>(answer, [](Reader& r) {
        WinnerRow row;
        row.date = r.string("date");
        row.user_id = r.uuid("user_id");
        row.display_name = r.optionalString("display_name");
        row.avatar_url = r.optionalString("avatar_url");
        row.country_code = r.optionalString("country_code");
        row.steps = r.integer("steps");
        row.distance = r.number("distance");
        return row;
    });
}

Decoded<QList<StreakRow>> decodeStreakRows(const QJsonValue& answer)
{
    return decodeArray<StreakRow>(answer, [](Reader& r) {
        StreakRow row;
        row.user_id = r.uuid("user_id");
        row.streak = r.integer("streak");
        return row;
    });
}

Decoded<QList<WorldStats>> decodeWorldStats(const QJsonValue& answer)
{
    return decodeArray<WorldStats>(answer, [](Reader& r) {
        WorldStats stats;
        // Every field is optional, so an empty object decodes to a record with no values, but a
        // mistyped field still fails the answer.
        stats.total_users = r.optionalInteger("total_users");
        stats.active_users = r.optionalInteger("active_users");
        stats.all_time_steps = r.optionalInteger("all_time_steps");
        stats.all_time_distance = r.optionalNumber("all_time_distance");
        stats.my_steps = r.optionalInteger("my_steps");
        stats.my_rank = r.optionalInteger("my_rank");
        return stats;
    });
}

Decoded<QList<TopCountry>> decodeTopCountries(const QJsonValue& answer)
{
    return decodeArray<TopCountry>(answer, [](Reader& r) {
        TopCountry country;
        country.country_code = r.string("country_code");
        country.total_steps = r.integer("total_steps");
        country.total_distance = r.number("total_distance");
        return country;
    });
}

Decoded<QList<InvitePreviewRow>> decodeInvitePreviewRows(const QJsonValue& answer)
{
    return decodeArray<InvitePreviewRow>(answer, [](Reader& r) {
        InvitePreviewRow row;
        row.id = r.uuid("id");
        row.name = r.string("name");
        row.member_count = r.integer("member_count");
        row.admin_first_name = r.string("admin_first_name");
        return row;
    });
}

QJsonObject memberInsert(const QUuid& userId, const QString& joinedDayKey)
{
    return {{QStringLiteral("user_id"), uuidText(userId)}, {QStringLiteral("joined_at"), joinedDayKey}};
}

// For a day, a mode and no group or start day the object has just p_date and p_rank_by; a group
// adds p_group_id and a start day adds p_start_date.
QJsonObject ownRowParams(const QString& day, TrodboardRankMode rankBy, const std::optional<QUuid>& groupId,
                         const std::optional<QString>& startDay)
{
    QJsonObject object{{QStringLiteral("p_date"), day}, {QStringLiteral("p_rank_by"), rawValue(rankBy)}};
    insertGroup(object, groupId);
    if (startDay)
        object.insert(QStringLiteral("p_start_date"), *startDay);
    return object;
}

QJsonObject boardParams(const QString& day, TrodboardRankMode rankBy, const std::optional<QUuid>& groupId,
                        const std::optional<QString>& startDay)
{
    // Built on the own-row parameters so that both requests describe the same board; a key added
    // there is sent with the page request too.
    QJsonObject object = ownRowParams(day, rankBy, groupId, startDay);
    object.insert(QStringLiteral("p_limit"), boardPageSize);
    return object;
}

QJsonObject monthWinnersParams(int year, int month, TrodboardRankMode rankBy, const std::optional<QUuid>& groupId)
{
    QJsonObject object{{QStringLiteral("p_year"), year},
                       {QStringLiteral("p_month"), month},
                       {QStringLiteral("p_rank_by"), rawValue(rankBy)}};
    insertGroup(object, groupId);
    return object;
}

QJsonObject streakParams(const QString& asOfDay, TrodboardRankMode rankBy, const std::optional<QUuid>& groupId)
{
    QJsonObject object{{QStringLiteral("p_as_of_date"), asOfDay}, {QStringLiteral("p_rank_by"), rawValue(rankBy)}};
    insertGroup(object, groupId);
    return object;
}

QJsonObject groupIdParams(const QUuid& groupId)
{
    return {{QStringLiteral("p_group_id"), uuidText(groupId)}};
}

QJsonObject UpsertData::toJson() const
{
    return {{QStringLiteral("user_id"), uuidText(user_id)},
            {QStringLiteral("date"), date},
            {QStringLiteral("steps"), steps},
            {QStringLiteral("distance"), distance},
            {QStringLiteral("calories"), calories},
            {QStringLiteral("flights_climbed"), flights_climbed}};
}

std::optional<QDateTime> dayStart(const QString& text)
{
    // The whole text must fit the pattern and be a real day: "2024-02-29" reads, while
    // "2023-02-29" or a day followed by a time gives none.
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return std::nullopt;
    return DayCalendar::current().startOfDay(day);
}

TrodboardRow toRow(const BoardRow& row)
{
    // Filled by position, so the order must follow the fields of TrodboardRow; the sixth is left
    // without a value because a board row carries nothing for it. The anonymous name replaces only
    // an absent name, and an empty string is kept.
    return {row.rank,       row.user_id,      row.display_name.value_or(anonymousName()),
            row.avatar_url, row.country_code, std::nullopt,
            row.steps,      row.distance};
}

TrodboardGroup toGroup(const GroupRow& row, const QDateTime& now)
{
    // An unreadable joined day must not cost the user the group, so the caller's time is used
    // instead.
    return {row.id, row.name, row.invite_code, row.is_admin, row.member_count, dayStart(row.joined_at).value_or(now)};
}

TrodboardGroupMember toMember(const MemberListRow& row, const QDateTime& now)
{
    return {row.user_id,      row.display_name.value_or(anonymousName()), row.avatar_url,
            row.country_code, dayStart(row.joined_at).value_or(now),      row.is_admin};
}

std::optional<TrodboardMonthWinner> toWinner(const WinnerRow& row)
{
    // A winner belongs to a day, so without a readable one there is no record, where toGroup and
    // toMember fall back to the current time.
    const auto date = dateFromDayKey(row.date);
    if (!date)
        return std::nullopt;
    return TrodboardMonthWinner{*date,          row.user_id,      row.display_name.value_or(anonymousName()),
                                row.avatar_url, row.country_code, row.steps,
                                row.distance};
}

std::optional<TrodboardChampionStreak> toStreak(const QList<StreakRow>& rows)
{
    // The empty test must come first, as first() may not be called on an empty list. Rows with
    // streaks 0 and 5 give none, because the second is not looked at.
    if (rows.isEmpty() || rows.first().streak < 1)
        return std::nullopt;
    return TrodboardChampionStreak{rows.first().user_id, rows.first().streak};
}

} // namespace vexlo::leaderboard::wire

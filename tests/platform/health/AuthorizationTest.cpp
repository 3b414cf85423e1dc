/*
 * Puts authorization requests to a HealthStore and checks the reply, the stored status of each
 * type and what queries then give. The store replies through callbacks, so the helpers pass it the
 * setter of an Answer and wait on get(). In the first fixture no sheet is involved, and a valid
 * request is granted unless the denying switch is on. The second fixture opens the store with a
 * SheetRecorder, which holds each request until the test answers it. Tests set up and read stored
 * answers past the store through device().
 */
#include "tests/platform/health/HealthTestSupport.h"

#include <condition_variable>
#include <mutex>

using namespace vexlo::health;
using namespace vexlo::health::testing;

class Authorization : public StoreFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, since device() belongs to what it sets up. The reset then clears
        // any answers, so that types start as notDetermined.
        StoreFixture::SetUp();
        device().resetAuthorization();
    }

    // Waits for the store's reply. The error is dropped, so a caller sees only the status that
    // came with it.
    AuthorizationRequestStatus requestStatus(const TypeSet& share, const TypeSet& read)
    {
        Answer<AuthorizationRequestStatus> answer;
        auto set = answer.setter();
        store_->getRequestStatusForAuthorization(
            share, read, [set](AuthorizationRequestStatus s, std::optional<HealthError>) { set(s); });
        return answer.get();
    }

    // Waits for the reply and gives both halves of it. The bool tells whether the request went
    // through, not what was answered for each type; authorizationStatus tells that.
    std::pair<bool, std::optional<HealthError>> request(const TypeSet& share, const TypeSet& read)
    {
        Answer<std::pair<bool, std::optional<HealthError>>> answer;
        auto set = answer.setter();
        store_->requestAuthorization(share, read, [set](bool ok, std::optional<HealthError> e) { set({ok, e}); });
        return answer.get();
    }

    // The workout type is in both sets, so it gets a share answer and a read answer. The helpers
    // have parameters of the same names, which hide these members inside them.
    const TypeSet share{ObjectType::workout};
    const TypeSet read{ObjectType::stepCount, ObjectType::workout, ObjectType::heartRate};
};

TEST_F(Authorization, AskingGrantsAndTheAnswerIsKept)
{
    // Written before anything is granted, so the query that fails below fails for want of an
    // answer and not of data; after the grant it finds this one sample.
    write({steps(10, utc(2025, 1, 1, 8), utc(2025, 1, 1, 8, 5))});
    EXPECT_EQ(store_->authorizationStatus(ObjectType::workout), AuthorizationStatus::notDetermined);
    EXPECT_EQ(requestStatus(share, read), AuthorizationRequestStatus::shouldRequest);
    // A type never asked for fails the query with a code of its own, different from the
    // authorizationDenied that a refused type gives.
    const auto [before, notAsked] = samples(ObjectType::stepCount, {});
    EXPECT_FALSE(before);
    EXPECT_EQ(notAsked->code, HealthError::Code::authorizationNotDetermined);

    EXPECT_EQ(request(share, read), std::make_pair(true, std::optional<HealthError>{}));
    EXPECT_EQ(store_->authorizationStatus(ObjectType::workout), AuthorizationStatus::sharingAuthorized);
    // The result is unnecessary only once the types in both sets have their answers; a single open
    // one, such as flightsClimbed below, turns it back to shouldRequest.
    EXPECT_EQ(requestStatus(share, read), AuthorizationRequestStatus::unnecessary);
    EXPECT_EQ(samples(ObjectType::stepCount, {}).first->size(), 1u);
    // A type outside the request is still unasked.
    EXPECT_EQ(requestStatus(share, {ObjectType::flightsClimbed}), AuthorizationRequestStatus::shouldRequest);

    // Kept in the file: a new connection (a later launch) sees it.
    store_ = HealthStore::open(path());
    EXPECT_EQ(store_->authorizationStatus(ObjectType::workout), AuthorizationStatus::sharingAuthorized);
    EXPECT_EQ(requestStatus(share, read), AuthorizationRequestStatus::unnecessary);
}

TEST_F(Authorization, TheDenyingDeviceRefusesAndQueriesFail)
{
    write({steps(10, utc(2025, 1, 1, 8), utc(2025, 1, 1, 8, 5))});
    // Set on the class and not on this store. While it is on, a request fails and its types are
    // stored as denied, which is more than leaving them unasked.
    HealthStore::setDeniesAuthorizationRequests(true);
    const auto [granted, why] = request(share, read);
    EXPECT_FALSE(granted);
    ASSERT_TRUE(why);
    EXPECT_EQ(why->code, HealthError::Code::authorizationDenied);
    EXPECT_EQ(store_->authorizationStatus(ObjectType::workout), AuthorizationStatus::sharingDenied);
    EXPECT_EQ(requestStatus(share, read), AuthorizationRequestStatus::unnecessary); // answered, with no
    const auto [none, denied] = statistics(QuantityType::stepCount, {}, cumulativeSum);
    EXPECT_FALSE(none);
    EXPECT_EQ(denied->code, HealthError::Code::authorizationDenied);

    // Answered types keep their answer, as on a phone; only the control tool or a reset changes them.
    HealthStore::setDeniesAuthorizationRequests(false);
    // Nothing was left to ask, so the request succeeds although the workout type stays denied, as
    // the next line shows.
    EXPECT_EQ(request(share, read), std::make_pair(true, std::optional<HealthError>{}));
    EXPECT_EQ(store_->authorizationStatus(ObjectType::workout), AuthorizationStatus::sharingDenied);
    // The types are open again from here, so the same request now stores a grant.
    device().resetAuthorization();
    EXPECT_EQ(request(share, read).first, true);
    EXPECT_EQ(store_->authorizationStatus(ObjectType::workout), AuthorizationStatus::sharingAuthorized);
}

// Asking for nothing and asking to share a read-only kind are both refused as invalidArgument, and
// the second leaves the type's status untouched.
TEST_F(Authorization, RequestsThatCannotBeMade)
{
    EXPECT_EQ(request({}, {}).second->code, HealthError::Code::invalidArgument);
    EXPECT_EQ(request({ObjectType::activityMoveMode}, {}).second->code, HealthError::Code::invalidArgument);
    EXPECT_EQ(store_->authorizationStatus(ObjectType::activityMoveMode), AuthorizationStatus::notDetermined);
    // Read-only kinds can be asked for reading.
    EXPECT_TRUE(request({}, {ObjectType::activityMoveMode, ObjectType::activitySummary}).first);
}

TEST_F(Authorization, BackgroundDeliveryIsRecordedPerType)
{
    Answer<bool> answer;
    auto set = answer.setter();
    store_->enableBackgroundDelivery(ObjectType::stepCount, UpdateFrequency::immediate,
                                     [set](bool ok, std::optional<HealthError>) { set(ok); });
    EXPECT_TRUE(answer.get());
    // Waits behind work already on the store's queue, so that device() looks at the record after
    // that work is done.
    store_->queue().sync([] {});
    EXPECT_EQ(device().backgroundDelivery(ObjectType::stepCount), UpdateFrequency::immediate);
    Answer<bool> off;
    auto setOff = off.setter();
    store_->disableBackgroundDelivery(ObjectType::stepCount,
                                      [setOff](bool ok, std::optional<HealthError>) { setOff(ok); });
    EXPECT_TRUE(off.get());
    // No record at all is expected here, rather than a frequency that stands for off.
    EXPECT_FALSE(device().backgroundDelivery(ObjectType::stepCount));
    Answer<bool> wrong;
    auto setWrong = wrong.setter();
    // Not every type takes background delivery: this one is refused, and the callback says so with
    // false.
    store_->enableBackgroundDelivery(ObjectType::activitySummary, UpdateFrequency::hourly,
                                     [setWrong](bool ok, std::optional<HealthError>) { setWrong(ok); });
    EXPECT_FALSE(wrong.get());
}

namespace {

/// A sheet that keeps what it was asked and the answers it could give, for the test to give them.
class SheetRecorder final : public AccessPrompt
{
public:
    // Keeps the callback and returns without calling it, so the request stays open until the test
    // answers. Both lists grow under one lock, so answers_[i] always belongs to asked_[i].
    void ask(const AccessRequest& request, std::function<void(bool)> answer) override
    {
        std::lock_guard lock(mutex_);
        asked_.push_back(request);
        answers_.push_back(std::move(answer));
        changed_.notify_all();
    }
    /// Waits until the sheet has been asked `count` times; the requests so far.
    std::vector<AccessRequest> waitForAsked(size_t count)
    {
        std::unique_lock lock(mutex_);
        // The condition is checked before waiting, so a request that came earlier is not missed,
        // and a count of 0 returns at once with what there is. On a timeout a failure is recorded
        // and the shorter list is still returned, so callers check its size before indexing.
        if (!changed_.wait_for(lock, std::chrono::seconds(10), [&] { return asked_.size() >= count; }))
            ADD_FAILURE() << "the sheet was asked " << asked_.size() << " times, not " << count;
        return asked_;
    }
    // Gives a copy, so the caller runs it without holding the mutex; an answer can bring up the
    // next sheet, and ask() needs that same mutex. An index with no request gives an empty
    // function, which throws when called.
    std::function<void(bool)> answer(size_t index)
    {
        std::lock_guard lock(mutex_);
        return index < answers_.size() ? answers_[index] : std::function<void(bool)>{};
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<AccessRequest> asked_;
    std::vector<std::function<void(bool)>> answers_;
};

using Outcome = std::pair<bool, std::optional<HealthError>>;

} // namespace

// Starts with nothing answered, like its base, but requests now go to the recorder. The inherited
// request() waits for the outcome, so it suits only cases where no sheet comes up; otherwise
// requestLater leaves the thread free to give the answer.
class AccessSheetTest : public Authorization
{
protected:
    void SetUp() override
    {
        Authorization::SetUp();
        // The new store is opened before the assignment destroys the old one, so for a moment both
        // exist on the same file.
        store_ = HealthStore::open(path(), recorder);
    }

    /// Asks without waiting; the outcome comes when the sheet is answered.
    std::shared_ptr<Answer<Outcome>> requestLater(const TypeSet& share, const TypeSet& read)
    {
        // Shared with the caller, because the outcome arrives after this function has returned.
        auto outcome = std::make_shared<Answer<Outcome>>();
        auto set = outcome->setter();
        store_->requestAuthorization(share, read, [set](bool ok, std::optional<HealthError> e) { set({ok, e}); });
        return outcome;
    }

    SheetRecorder recorder;
};

TEST_F(AccessSheetTest, TheSheetAsksForWhatIsUnansweredAndItsAnswerIsKept)
{
    const struct
    {
        bool allowed;
        AuthorizationStatus stored;
    } cases[] = {{true, AuthorizationStatus::sharingAuthorized}, {false, AuthorizationStatus::sharingDenied}};
    // Counts over both passes, as the recorder is never emptied: the first pass waits for 1 sheet
    // and answers index 0, the second waits for 2 and answers index 1.
    size_t asked = 0;
    for (const auto& c : cases) {
        device().resetAuthorization();
        // Has to follow the reset, which would clear it. With heart rate answered, the sheet may
        // ask only for the other two types of the read set.
        device().setReadStatus({ObjectType::heartRate}, AuthorizationStatus::sharingDenied);
        const auto outcome = requestLater(share, read);
        const auto requests = recorder.waitForAsked(++asked);
        ASSERT_EQ(requests.size(), asked);
        // The type answered before is not asked again.
        EXPECT_EQ(requests.back(), (AccessRequest{share, {ObjectType::stepCount, ObjectType::workout}}));
        EXPECT_FALSE(outcome->ready()) << "answered before the sheet was";
        EXPECT_EQ(store_->authorizationStatus(ObjectType::workout), AuthorizationStatus::notDetermined);

        const auto answer = recorder.answer(asked - 1);
        answer(c.allowed);
        // Gives the opposite answer, so that the stored status would flip if it got through.
        answer(!c.allowed); // a second tap counts for nothing
        const auto [granted, why] = outcome->get();
        EXPECT_EQ(granted, c.allowed);
        EXPECT_EQ(why.has_value(), !c.allowed);
        if (why) {
            EXPECT_EQ(why->code, HealthError::Code::authorizationDenied);
        }
        // Lets anything the second answer may have queued finish first, so that a late change
        // would be caught below.
        store_->queue().sync([] {});
        EXPECT_EQ(store_->authorizationStatus(ObjectType::workout), c.stored);
        EXPECT_EQ(device().readStatus(ObjectType::stepCount), c.stored);
        // In the pass that allows, a yes spread over the whole request would overwrite this
        // denial.
        EXPECT_EQ(device().readStatus(ObjectType::heartRate), AuthorizationStatus::sharingDenied);
        // Answered now: asking again shows no sheet.
        EXPECT_EQ(request(share, read).first, true);
    }
    // Still one sheet per pass, so the repeated requests in the loop brought up none.
    EXPECT_EQ(recorder.waitForAsked(0).size(), asked);
}

// What a waiting request still needs is worked out when its turn comes, not when it is made. The
// second shares steps with the first and shrinks to flights alone; the third is covered by the
// first and ends without a sheet.
TEST_F(AccessSheetTest, RequestsWhileTheSheetIsUpWaitTheirTurnAndAskOnlyWhatIsLeft)
{
    const auto first = requestLater(share, read);
    recorder.waitForAsked(1);
    const auto second = requestLater({}, {ObjectType::stepCount, ObjectType::flightsClimbed});
    const auto third = requestLater({}, {ObjectType::heartRate});
    // Lets the store take in both later requests before the sheets are counted; otherwise a count
    // of one could just mean that it had not reached them yet.
    store_->queue().sync([] {});
    EXPECT_EQ(recorder.waitForAsked(1).size(), 1u) << "one sheet at a time";
    EXPECT_FALSE(second->ready());

    recorder.answer(0)(true);
    EXPECT_EQ(first->get().first, true);
    // Steps were answered with the first: the second asks for the flights alone.
    const auto requests = recorder.waitForAsked(2);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1], (AccessRequest{{}, {ObjectType::flightsClimbed}}));
    recorder.answer(1)(false);
    EXPECT_EQ(second->get().first, false);
    EXPECT_EQ(device().readStatus(ObjectType::flightsClimbed), AuthorizationStatus::sharingDenied);
    // Steps were part of the second request as well, but the no given there covers only what its
    // sheet asked.
    EXPECT_EQ(device().readStatus(ObjectType::stepCount), AuthorizationStatus::sharingAuthorized);
    // Heart rate was answered with the first too: no third sheet.
    EXPECT_EQ(third->get().first, true);
    // The third request has its outcome by now, so a sheet for it would already be counted.
    EXPECT_EQ(recorder.waitForAsked(2).size(), 2u);
}

// The switch takes effect before the prompt is used, so request() can wait here although nobody
// answers a sheet.
TEST_F(AccessSheetTest, TheDenyingDeviceAnswersWithoutTheSheet)
{
    HealthStore::setDeniesAuthorizationRequests(true);
    const auto [granted, why] = request(share, read);
    EXPECT_FALSE(granted);
    ASSERT_TRUE(why);
    EXPECT_EQ(why->code, HealthError::Code::authorizationDenied);
    EXPECT_EQ(store_->authorizationStatus(ObjectType::workout), AuthorizationStatus::sharingDenied);
    EXPECT_TRUE(recorder.waitForAsked(0).empty());
}

TEST_F(AccessSheetTest, ARequestStillWaitingWhenTheStoreClosesFailsAndStoresNothing)
{
    const auto outcome = requestLater(share, read);
    recorder.waitForAsked(1);
    // Destroys the store while the sheet is still up. The pending callback must be called all the
    // same, or the line below would get no outcome.
    store_.reset();
    const auto [granted, why] = outcome->get();
    EXPECT_FALSE(granted);
    ASSERT_TRUE(why);
    // Nobody said no, so this is not authorizationDenied, and the types can be asked for again
    // later.
    EXPECT_EQ(why->code, HealthError::Code::authorizationNotDetermined);
    // An answer after the store has gone reaches nothing.
    recorder.answer(0)(true);
    // Read through device(), since store_ is empty by now.
    EXPECT_EQ(device().readStatus(ObjectType::stepCount), AuthorizationStatus::notDetermined);
    EXPECT_EQ(device().shareStatus(ObjectType::workout), AuthorizationStatus::notDetermined);
}

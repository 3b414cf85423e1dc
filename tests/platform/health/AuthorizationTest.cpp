#include "tests/platform/health/HealthTestSupport.h"

using namespace vexlo::health;
using namespace vexlo::health::testing;

class Authorization : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        device().resetAuthorization();
    }

    AuthorizationRequestStatus requestStatus(const TypeSet& share, const TypeSet& read)
    {
        Answer<AuthorizationRequestStatus> answer;
        auto set = answer.setter();
        store_->getRequestStatusForAuthorization(
            share, read, [set](AuthorizationRequestStatus s, std::optional<HealthError>) { set(s); });
        return answer.get();
    }

    std::pair<bool, std::optional<HealthError>> request(const TypeSet& share, const TypeSet& read)
    {
        Answer<std::pair<bool, std::optional<HealthError>>> answer;
        auto set = answer.setter();
        store_->requestAuthorization(share, read, [set](bool ok, std::optional<HealthError> e) { set({ok, e}); });
        return answer.get();
    }

    const TypeSet share{ObjectType::workout};
    const TypeSet read{ObjectType::stepCount, ObjectType::workout, ObjectType::heartRate};
};

TEST_F(Authorization, AskingGrantsAndTheAnswerIsKept)
{
    write({steps(10, utc(2025, 1, 1, 8), utc(2025, 1, 1, 8, 5))});
    EXPECT_EQ(store_->authorizationStatus(ObjectType::workout), AuthorizationStatus::notDetermined);
    EXPECT_EQ(requestStatus(share, read), AuthorizationRequestStatus::shouldRequest);
    const auto [before, notAsked] = samples(ObjectType::stepCount, {});
    EXPECT_FALSE(before);
    EXPECT_EQ(notAsked->code, HealthError::Code::authorizationNotDetermined);

    EXPECT_EQ(request(share, read), std::make_pair(true, std::optional<HealthError>{}));
    EXPECT_EQ(store_->authorizationStatus(ObjectType::workout), AuthorizationStatus::sharingAuthorized);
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
    EXPECT_EQ(request(share, read), std::make_pair(true, std::optional<HealthError>{}));
    EXPECT_EQ(store_->authorizationStatus(ObjectType::workout), AuthorizationStatus::sharingDenied);
    device().resetAuthorization();
    EXPECT_EQ(request(share, read).first, true);
    EXPECT_EQ(store_->authorizationStatus(ObjectType::workout), AuthorizationStatus::sharingAuthorized);
}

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
    store_->queue().sync([] {});
    EXPECT_EQ(device().backgroundDelivery(ObjectType::stepCount), UpdateFrequency::immediate);
    Answer<bool> off;
    auto setOff = off.setter();
    store_->disableBackgroundDelivery(ObjectType::stepCount,
                                      [setOff](bool ok, std::optional<HealthError>) { setOff(ok); });
    EXPECT_TRUE(off.get());
    EXPECT_FALSE(device().backgroundDelivery(ObjectType::stepCount));
    Answer<bool> wrong;
    auto setWrong = wrong.setter();
    store_->enableBackgroundDelivery(ObjectType::activitySummary, UpdateFrequency::hourly,
                                     [setWrong](bool ok, std::optional<HealthError>) { setWrong(ok); });
    EXPECT_FALSE(wrong.get());
}

#pragma once
// The watch session on Linux. Linux pairs no watch: the session is unsupported and sends nothing, unless
// `vexlo-watch` runs on the same data directory and plays a paired watch with the app installed.
//
// Whether there is a watch is settled once, when the session is made: supported when the tool's socket is there
// (start `vexlo-watch` before Vexlo; one started later is seen at the next launch, as a watch paired while the
// phone is off). From then on the watch comes and goes as the connection does: activation completes when the tool
// first answers; while it is away the session stays activated and paired but not reachable, reconnects every
// `reconnectInterval`, and on each connection hands the tool the newest application context and complication
// info, as the platform delivers them when the watch is back in range.

#include "platform/watch/WatchSession.h"

#include <chrono>
#include <memory>

namespace vexlo::watch {

class LinuxWatchSession : public WatchSession
{
public:
    static constexpr std::chrono::milliseconds reconnectInterval{2000};
    /// A live message with a reply handler fails when the watch has not answered by then.
    static constexpr std::chrono::milliseconds replyTimeout{10000};

    /// Make it, and destroy it, on a thread with an event loop (the GUI thread): the connection lives there.
    explicit LinuxWatchSession(const QString& socketPath);
    /// On the tool's socket of the data directory in force.
    LinuxWatchSession();
    ~LinuxWatchSession() override;
    LinuxWatchSession(const LinuxWatchSession&) = delete;
    LinuxWatchSession& operator=(const LinuxWatchSession&) = delete;

    bool isSupported() const override;
    void setDelegate(std::weak_ptr<WatchSessionDelegate> delegate) override;
    void activate() override;
    ActivationState activationState() const override;
    bool isPaired() const override;
    bool isWatchAppInstalled() const override;
    bool isReachable() const override;
    bool isComplicationEnabled() const override;
    void sendMessage(const Dictionary& message, ReplyHandler replyHandler, ErrorHandler errorHandler) override;
    bool updateApplicationContext(const Dictionary& context, SessionError* error) override;
    Dictionary applicationContext() const override;
    void transferCurrentComplicationUserInfo(const Dictionary& userInfo) override;

    struct Shared;
    class Link;

private:
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<Link> link_;
};

} // namespace vexlo::watch

#pragma once
// How the app tells the person about a link it turned away: an orange toast that stays long enough to read.
#include "app/shell/links/LinkHandler.h"

#include <QObject>

namespace vexlo {

namespace presentation {
class ToastWindowManager;
}
namespace ui {
class Colors;
}

class LinkToasts final : public LinkNotices
{
public:
    /// Both outlive this.
    LinkToasts(presentation::ToastWindowManager& toasts, const ui::Colors& colors) : toasts_(toasts), colors_(colors) {}
    ~LinkToasts() override;

    /// Toasts go to the active window: while none is (the window only now coming to the front for the link, or
    /// still opening at launch), the toast waits for it, `waitMs` at most.
    void showLinkRefused(const QString& text) override;

    static constexpr double seconds = 4.0;
    static constexpr int waitMs = 5000;

private:
    void show(const QString& text);

    presentation::ToastWindowManager& toasts_;
    const ui::Colors& colors_;
    QString waiting_;
    QObject waiter_;
};

} // namespace vexlo

#pragma once
// How the app tells the person about a link it turned away: an orange toast that stays long enough to read.
#include "app/shell/LinkHandler.h"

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
    void showLinkRefused(const QString& text) override;

    static constexpr double seconds = 4.0;

private:
    presentation::ToastWindowManager& toasts_;
    const ui::Colors& colors_;
};

} // namespace vexlo

#pragma once
// What a closed screen freed (the render thread's textures, the views' objects, a query's rows) stays in the C
// library's heaps for later allocations, and only a trim hands those pages back to the system. Once the window
// has drawn nothing for a while, the app asks for one, so the screens of a session leave no memory behind.
#include <QObject>
#include <QTimer>

#include <chrono>

class QQuickWindow;

namespace vexlo {

class HeapTrim : public QObject
{
    Q_OBJECT
public:
    /// Trims once `quiet` has passed without a frame of `window`; again only after it has drawn again.
    explicit HeapTrim(QQuickWindow& window, std::chrono::milliseconds quiet = std::chrono::milliseconds(500));

    /// The trims so far.
    int trims() const { return trims_; }

private:
    void trim();

    QTimer quiet_;
    int trims_ = 0;
};

} // namespace vexlo

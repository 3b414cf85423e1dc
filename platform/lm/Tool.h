#pragma once

#include "platform/lm/GenerationSchema.h"

#include <QJsonObject>
#include <QString>

#include <functional>

namespace vexlo::lm {

/// Something the model may call while it answers. The session checks the arguments against `arguments()`
/// before `call`, and sends what `call` answers back to the model.
class Tool
{
public:
    virtual ~Tool() = default;
    virtual QString name() const = 0;
    virtual QString description() const = 0;
    virtual GenerationSchema arguments() const = 0;
    /// Answers exactly once, on the GUI thread, now or later. It never fails: a failure is answered as text
    /// that tells the model what went wrong and what to do instead.
    virtual void call(const QJsonObject& arguments, std::function<void(QString)> reply) = 0;
};

} // namespace vexlo::lm

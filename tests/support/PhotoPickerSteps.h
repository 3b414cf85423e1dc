#pragma once
// A share sheet's photo picker driven in the harness: the sheet's "Select Photo" button, the chooser it opens, and
// the person picking a file there.
#include "tests/support/FileChooserSteps.h"
#include "tests/support/QmlHarness.h"

#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace vexlo::test {

/// Taps the sheet's photo button and finds the file chooser of the picker it opened; null (with a failure) when
/// none came up.
inline QObject* openPhotoPicker(QmlHarness& harness)
{
    if (!harness.tap(QStringLiteral("photoPickerButton")))
        return nullptr;
    harness.settle(300);
    QObject* picker = harness.find(QStringLiteral("photoDialogLoader"))->property("item").value<QObject*>();
    QObject* dialog = picker ? picker->property("dialog").value<QObject*>() : nullptr;
    if (!dialog || !dialog->property("visible").toBool()) {
        ADD_FAILURE() << "the photo picker did not open";
        return nullptr;
    }
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Select Photo"));
    return dialog;
}

/// The person goes to `folder` in the picker's chooser and opens its first file with a double click.
inline void pickFirstFile(QmlHarness& harness, QObject* dialog, const QString& folder)
{
    QQuickWindow* window = chooserWindow(dialog);
    ASSERT_TRUE(window);
    showFolder(window, folder);
    clickIn(window, QStringLiteral("fileChooserEntry0"), true);
    EXPECT_FALSE(dialog->property("visible").toBool());
    harness.settle(50);
}

} // namespace vexlo::test

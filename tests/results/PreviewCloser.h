#pragma once
// A user who closes every report preview as soon as it has generated its
// pages, keeping the titles of the previews seen.
#include "platform/print/unitform_QXPreview.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

// Closes every preview once it has generated its pages, keeping their titles.
class PreviewCloser {
public:
    PreviewCloser()
    {
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<TfrmQXPreview*>(w);
                    form && form->isVisible() && form->State() == TPreviewState::Finished) {
                    titles << form->windowTitle();
                    form->close();
                }
        });
        fTimer.start(10);
    }
    QStringList titles;

private:
    QTimer fTimer;
};


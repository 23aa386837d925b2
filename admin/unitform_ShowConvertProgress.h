#pragma once
// "Conversie status": the progress window of an import, one step per row.

#include "exchange/unit_FileFormat.h"

#include <QDialog>

class QProgressBar;

class TShowConvertProgress : public QDialog, public TFormatProgress {
    Q_OBJECT
public:
    explicit TShowConvertProgress(QWidget* parent = nullptr);

    void Start(int steps) override;
    void Step(int done) override;
    void Stop() override;

    QProgressBar* ProgressBar() const { return fBar; }

private:
    QProgressBar* fBar;
};

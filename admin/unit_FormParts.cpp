/*
 * Builds small widgets and layouts for a parent the caller passes in, and returns the new object
 * so the caller can finish setting it up. The functions are independent of each other and keep no
 * state; the Qt parent of a widget also deletes it.
 */
#include "admin/unit_FormParts.h"

#include "gui/core/unit_ZQFormStorage.h"
#include "platform/ui/FormStorage.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

QPushButton* AddDialogButtons(QDialog* form, QBoxLayout* layout, const char* acceptName, const QString& acceptText,
                              const char* cancelName) {
    auto* row = new QHBoxLayout;
    auto* accept = new QPushButton(acceptText, form);
    accept->setObjectName(QString::fromLatin1(acceptName));
    accept->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"), form);
    cancel->setObjectName(QString::fromLatin1(cancelName));
    row->addStretch();
    row->addWidget(accept);
    row->addWidget(cancel);
    layout->addLayout(row);
    // Only Cancel is wired here; a caller that leaves the returned button unconnected gets a
    // default button that does nothing.
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    return accept;
}

QLabel* SunkenCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(110);
    return label;
}

QLabel* AddStatusPanel(QStatusBar* bar, const char* name, int stretch) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QString::fromLatin1(name));
    bar->addWidget(panel, stretch);
    return panel;
}

TFormStorage* AttachNewFormStorage(QWidget* form, const QStringList& storedProps) {
    auto* storage = new TFormStorage(form);
    // The property names go in first, so the list is complete when AttachFormStorage receives the
    // storage.
    storage->StoredProps() << storedProps;
    AttachFormStorage(storage);
    return storage;
}

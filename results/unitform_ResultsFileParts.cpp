/*
 * Supplies the rows, file handling and status text that results dialogs have in common. The two
 * Add functions build widgets under the given form and hand back plain pointers, while the dialog
 * connects the signals. The file functions find a start name, ask for another one and load it into
 * a TUitslagen, with a failed load told to the user. TStatusWhile brackets an action: its text in
 * the constructor, the idle text in the destructor.
 */
#include "results/unitform_ResultsFileParts.h"

#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "gui/widgets/unit_FormParts.h"
#include "platform/interact/Dialogs.h"
#include "platform/rtl/Exceptions.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

TResultsFileParts AddResultsFileParts(QWidget* form, QBoxLayout* layout, const char* fieldName)
{
    // The widgets are children of form, which deletes them; the struct just lends the pointers.
    TResultsFileParts parts;
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Gebruik uitslagen bestand : "), form));
    parts.field = new QLineEdit(form);
    parts.field->setObjectName(QString::fromLatin1(fieldName));
    parts.field->setMinimumWidth(320);
    fileRow->addWidget(parts.field, 1);
    parts.browse = new QToolButton(form);
    // For the field feResultsFileName the button is named feResultsFileNameButton.
    parts.browse->setObjectName(QString::fromLatin1(fieldName) + QStringLiteral("Button"));
    parts.browse->setText(QStringLiteral("..."));
    parts.browse->setToolTip(QStringLiteral("Kies een uitslagen bestand"));
    fileRow->addWidget(parts.browse);
    layout->addLayout(fileRow);

    parts.editOrder = new QPushButton(QStringLiteral("Bewerk uitslagen lijst"), form);
    parts.editOrder->setObjectName(QStringLiteral("but_EditUitslagen"));
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(parts.editOrder);
    editRow->addStretch();
    layout->addLayout(editRow);
    return parts;
}

TResultsFormFoot AddResultsFormFoot(QWidget* form, QBoxLayout* layout, const char* actionName,
                                    const QString& caption)
{
    TResultsFormFoot foot;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    foot.action = new QPushButton(caption, form);
    foot.action->setObjectName(QString::fromLatin1(actionName));
    foot.action->setDefault(true);
    foot.close = new QPushButton(QStringLiteral("Sluiten"), form);
    foot.close->setObjectName(QStringLiteral("but_Close"));
    buttons->addWidget(foot.action);
    buttons->addWidget(foot.close);
    layout->addLayout(buttons);

    foot.statusBar = new QStatusBar(form);
    foot.statusBar->setObjectName(QStringLiteral("StatusBar"));
    foot.statusBar->setSizeGripEnabled(false);
    foot.status = AddStatusPanel(foot.statusBar, "StatusPanel", 1);
    foot.status->setText(TStatusWhile::Idle());
    layout->addWidget(foot.statusBar);
    return foot;
}

QString StartResultsFile()
{
    if (const TUitslagen* global = GlobalUitslagen(); global && !global->FileName().isEmpty())
        return global->FileName();
    if (const TWedstrijd* match = TWedstrijd::Current(); match && !match->FileName().isEmpty()) {
        // For a match in /club/may.zqc this looks for /club/default.zqr.
        const QString beside = QFileInfo(match->FileName()).absolutePath() + QStringLiteral("/default.zqr");
        if (QFileInfo::exists(beside))
            return beside;
    }
    return {};
}

void LoadResultsFileOf(const QLineEdit& field, TUitslagen& results)
{
    const QString file = field.text().trimmed();
    // isFile also turns down a folder, so a name typed halfway leaves results untouched and brings
    // no message.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    try {
        results.LoadFromFile(file);
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Fout !"), e.Message(), MsgIcon::Error);
    }
}

QString ChooseResultsFile(const QLineEdit& field)
{
    QString start = field.text().trimmed();
    // A filled field wins, even when its file does not exist; the match folder helps out for an
    // empty one.
    if (start.isEmpty())
        if (const TWedstrijd* match = TWedstrijd::Current())
            start = QFileInfo(match->FileName()).absolutePath();
    QString file = Dialogs().GetOpenFileName(QString(), start,
                                             QStringLiteral("Zequor Results File (*.zqr);;Alle Bestanden (*.*)"));
    // The name club becomes club.zqr, while club.old keeps its own extension; a cancelled choice
    // stays empty.
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".zqr");
    return file;
}

QString TStatusWhile::Idle() { return QStringLiteral(" geen actie"); }

// The label must outlive this object, since the destructor writes to it once more; an exception
// that leaves the block passes through that destructor too.
TStatusWhile::TStatusWhile(QLabel* panel, const QString& text) : fPanel(panel) { fPanel->setText(text); }

TStatusWhile::~TStatusWhile() { fPanel->setText(Idle()); }

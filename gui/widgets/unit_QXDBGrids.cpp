#include "gui/widgets/unit_QXDBGrids.h"

#include "gui/widgets/unit_QXDBGridQuerySupport.h"

#include "platform/ui/Application.h"
#include "platform/db/DbDataSetModel.h"
#include "platform/db/DbQuery.h"
#include "platform/rtl/Exceptions.h"
#include "platform/settings/Registry.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

// ================================================================ support items

TQXDBGridSupportItems& QXDBGridSupportItems() {
    static TQXDBGridSupportItems items;
    return items;
}

TQXDBGridSupportItem::TQXDBGridSupportItem(const QMetaObject* dataSetClass) : fDataSetClass(dataSetClass) {
    QXDBGridSupportItems().Add(this);
}

TQXDBGridSupportItem::~TQXDBGridSupportItem() {
    QXDBGridSupportItems().Remove(this);
}

void TQXDBGridSupportItems::Add(TQXDBGridSupportItem* item) {
    if (item && !fItems.contains(item)) fItems.append(item);
}

void TQXDBGridSupportItems::Remove(TQXDBGridSupportItem* item) {
    fItems.removeAll(item);
}

TQXDBGridSupportItem* TQXDBGridSupportItems::Lookup(const TDataSet* dataSet) const {
    const QMetaObject* cls = dataSet ? dataSet->metaObject() : nullptr;
    for (TQXDBGridSupportItem* item : fItems)
        if (item->DataSetClass() == cls) return item;
    return nullptr;
}

TQXDBGridSupportItem* TQXDBGridSupportItems::Find(const TDataSet* dataSet) const {
    if (TQXDBGridSupportItem* item = Lookup(dataSet)) return item;
    const QMetaObject* cls = dataSet ? dataSet->metaObject() : nullptr;
    throw Exception(QStringLiteral("QXDBGrid support item for '%1' not found")
                        .arg(cls ? QString::fromLatin1(cls->className()) : QString()));
}

// ================================================================ title row

TQXDBGridHeader::TQXDBGridHeader(TQXDBGrid* grid) : QHeaderView(Qt::Horizontal, grid), fGrid(grid) {
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
}

void TQXDBGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (fGrid->ArrowOnColumn(logicalIndex)) fGrid->DrawArrow(painter, rect);
}

// ================================================================ delegate

QSize TQXDBGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!fSizes) return QStyledItemDelegate::sizeHint(option, index);
    // as QStyledItemDelegate::sizeHint, with a text's size remembered
    const QVariant given = index.data(Qt::SizeHintRole);
    if (given.isValid()) return qvariant_cast<QSize>(given);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // an icon or a check box has more than its text to measure
    if (opt.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator))
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
    TSizeKey key{opt.text, opt.font, int(opt.features), int(opt.direction)};
    const auto known = fSizes->constFind(key);
    if (known != fSizes->constEnd()) return *known;
    const QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
    fSizes->insert(std::move(key), size);
    return size;
}

// ================================================================ grid

TQXDBGrid::TQXDBGrid(QWidget* parent)
    : QTableView(parent), fModel(new TDataSetModel(nullptr, this)), fSearchTimer(new TTimer(this)) {
    RegisterQXDBGridQuerySupport();
    setHorizontalHeader(new TQXDBGridHeader(this));
    setItemDelegate(new TQXDBGridDelegate(this));
    setModel(fModel);
    // Only our own sorting acts, never the view's.
    setSortingEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(17);
    horizontalHeader()->setFixedHeight(17);

    fSearchTimer->SetEnabled(false);
    fSearchTimer->SetInterval(kSearchTimeout);
    fSearchTimer->SetOnTimer([this] {
        fSearchTimer->SetEnabled(false);
        SetSearchText(QString());
    });

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TQXDBGrid::TitleClick);
    // After every reload (a re-sort reopens the query) the view shows the
    // dataset's record again.
    connect(fModel, &QAbstractItemModel::modelReset, this, &TQXDBGrid::SyncCurrentFromDataSet);
    // other rows or texts: the columns are measured again
    connect(fModel, &QAbstractItemModel::modelReset, this, &TQXDBGrid::ForgetContentsWidths);
    connect(fModel, &QAbstractItemModel::layoutChanged, this, &TQXDBGrid::ForgetContentsWidths);
    connect(fModel, &QAbstractItemModel::dataChanged, this, &TQXDBGrid::ForgetContentsWidths);
    connect(fModel, &QAbstractItemModel::rowsInserted, this, &TQXDBGrid::ForgetContentsWidths);
    connect(fModel, &QAbstractItemModel::rowsRemoved, this, &TQXDBGrid::ForgetContentsWidths);
    connect(fModel, &QAbstractItemModel::rowsMoved, this, &TQXDBGrid::ForgetContentsWidths);
    connect(fModel, &QAbstractItemModel::columnsInserted, this, &TQXDBGrid::ForgetContentsWidths);
    connect(fModel, &QAbstractItemModel::columnsRemoved, this, &TQXDBGrid::ForgetContentsWidths);
    connect(fModel, &QAbstractItemModel::columnsMoved, this, &TQXDBGrid::ForgetContentsWidths);
    // new or changed rows show whole, not only those there when the list opened
    connect(fModel, &QAbstractItemModel::modelReset, this, &TQXDBGrid::RefitAfterChange);
    connect(fModel, &QAbstractItemModel::rowsInserted, this, &TQXDBGrid::RefitAfterChange);
    connect(fModel, &QAbstractItemModel::dataChanged, this, &TQXDBGrid::RefitAfterChange);
}

TQXDBGrid::~TQXDBGrid() = default;

void TQXDBGrid::SetDataSet(TDataSet* dataSet) {
    if (TDataSet* old = fModel->DataSet()) disconnect(old, nullptr, this, nullptr);
    fModel->SetDataSet(dataSet);
    if (dataSet) connect(dataSet, &TDataSet::RowChanged, this, &TQXDBGrid::SyncCurrentFromDataSet);
    SyncCurrentFromDataSet();
}

TDataSet* TQXDBGrid::DataSet() const {
    return fModel->DataSet();
}

QString TQXDBGrid::ColumnFieldName(int column) const {
    const TField* f = fModel->ColumnField(column);
    return f ? f->FieldName() : QString();
}

QString TQXDBGrid::ColumnValueName(int column) const {
    const TDataSet* ds = DataSet();
    return (ds ? ds->objectName() : QString()) + ColumnFieldName(column);
}

// ---------------------------------------------------------------- order

void TQXDBGrid::RefreshOrder() {
    fAscending = true;
    fOrderBy.clear();
    TDataSet* ds = DataSet();
    // a data set the grid cannot sort has no order
    TQXDBGridSupportItem* support = ds && ds->Active() ? QXDBGridSupportItems().Lookup(ds) : nullptr;
    if (support) support->GetOrder(this, ds, fAscending, fOrderBy);
}

QString TQXDBGrid::OrderBy() {
    RefreshOrder();
    return fOrderBy;
}

bool TQXDBGrid::Ascending() {
    RefreshOrder();
    return fAscending;
}

void TQXDBGrid::ReSort(bool ascending, const QString& orderBy) {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return;
    QXDBGridSupportItems().Find(ds)->SetOrder(this, ds, ascending, orderBy);
    // The search follows the new sort column.
    RefreshOrder();
    horizontalHeader()->viewport()->update();
}

void TQXDBGrid::SetOrderBy(const QString& value) {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return;
    RefreshOrder();
    // Raises the dataset's field-not-found error for an unknown column.
    const QString name = ds->FieldByName(value.trimmed()).FieldName().toUpper();
    if (name != fOrderBy.toUpper())
        ReSort(fAscending, value.trimmed().toUpper());
    else
        ReSort(!fAscending, fOrderBy);
}

void TQXDBGrid::SetAscending(bool value) {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return;
    RefreshOrder();
    if (value != fAscending && !fOrderBy.isEmpty()) ReSort(value, fOrderBy); // no order: nothing to turn
}

void TQXDBGrid::TitleClick(int column) {
    const QString field = ColumnFieldName(column);
    // a data set that cannot be sorted: the title is only a title
    if (field.isEmpty() || !QXDBGridSupportItems().Lookup(DataSet())) return;
    try {
        SetOrderBy(field);
    } catch (...) {
        HandleCurrentException();
    }
}

// ---------------------------------------------------------------- record position

QString TQXDBGrid::LocateFields() const {
    if (!fLocateFields.isEmpty()) return fLocateFields;
    const TDataSet* ds = DataSet();
    return ds && ds->Active() ? ds->FieldNames().join(QLatin1Char(';')) : QString();
}

void TQXDBGrid::SetLocateFields(const QString& value) {
    const QString v = value.trimmed();
    if (v != fLocateFields) fLocateFields = QString(v).replace(QLatin1Char(','), QLatin1Char(';'));
}

void TQXDBGrid::RememberRecord() {
    QString fields = LocateFields();
    if (fields.startsWith(QLatin1Char(';'))) fields.remove(0, 1);
    if (fields.endsWith(QLatin1Char(';'))) fields.chop(1);
    fLocateList = fields.split(QLatin1Char(';'));
    fLocateValues.clear();
    TDataSet* ds = DataSet();
    for (const QString& name : fLocateList) {
        TField* f = ds ? ds->FindField(name) : nullptr;
        fLocateValues << (f ? f->Value() : QVariant());
    }
    fLocateValid = true;
}

void TQXDBGrid::RestoreRecord() {
    TDataSet* ds = DataSet();
    if (!fLocateValid || !ds || !ds->Active()) return;
    fLocateValid = false;
    try {
        ds->Locate(fLocateList.join(QLatin1Char(';')), fLocateValues, 0);
    } catch (...) {
        // the cursor stays where the reopened query put it
    }
}

void TQXDBGrid::SyncCurrentFromDataSet() {
    auto* query = qobject_cast<TQuery*>(DataSet());
    if (!query || fSyncing) return;
    const int row = query->RecNo() - 1;
    if (row < 0 || row >= fModel->rowCount()) return;
    fSyncing = true;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(fModel->index(row, column));
    fSyncing = false;
}

void TQXDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (fSyncing || !current.isValid() || current.row() == previous.row()) return;
    fSyncing = true;
    fModel->MoveDataSetTo(current.row());
    fSyncing = false;
}

// ---------------------------------------------------------------- incremental search

void TQXDBGrid::SetSearchDisplay(QWidget* control) {
    if (!control) {
        fSearchDisplay = nullptr;
        return;
    }
    if (control == fSearchDisplay) return;
    fSearchDisplay = control;
    UpdateSearchDisplay();
}

void TQXDBGrid::UpdateSearchDisplay() {
    if (auto* label = qobject_cast<QLabel*>(fSearchDisplay.data()))
        label->setText(fSearchText);
    else if (auto* bar = qobject_cast<QStatusBar*>(fSearchDisplay.data()))
        bar->showMessage(fSearchText);
}

void TQXDBGrid::ApplySearchText(const QString& newText, QChar key) {
    if (newText == fSearchText) return;
    QString text = newText;
    TDataSet* ds = DataSet();
    RefreshOrder(); // the sort column of the statement as it stands now (another part may have sorted it)
    if (!fOrderBy.isEmpty() && fOnSearchText) {
        TField* field = ds && ds->Active() ? ds->FindField(fOrderBy) : nullptr;
        fOnSearchText(this, field, fSearchText, key, text);
    }
    fSearchText = text;
    UpdateSearchDisplay();
    if (!fOrderBy.isEmpty() && !fSearchText.isEmpty() && ds && ds->Active()) {
        try {
            // a code stored right-aligned ("     123") is found by what the user types ("123")
            ds->Locate(fOrderBy, fSearchText, loCaseInsensitive | loPartialKey | loIgnoreLeadingBlanks);
        } catch (...) {
            // typing never stops the user
        }
    }
    if (!fSearchText.isEmpty()) {
        // restarts the count
        fSearchTimer->SetEnabled(false);
        fSearchTimer->SetEnabled(true);
    } else {
        fSearchTimer->SetEnabled(false);
    }
}

// ---------------------------------------------------------------- keys and mouse

void TQXDBGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
        QTableView::keyPressEvent(event);
        SetSearchText(QString());
        return;
    case Qt::Key_Escape:
        SetSearchText(QString());
        QTableView::keyPressEvent(event);
        return;
    case Qt::Key_Backspace:
        if (!fSearchText.isEmpty()) SetSearchText(fSearchText.left(fSearchText.size() - 1));
        QTableView::keyPressEvent(event);
        return;
    case Qt::Key_Delete:
        QTableView::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).unicode() >= 32 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Our own search replaces the view's keyboard search.
        ApplySearchText(fSearchText + typed, typed.at(0));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TQXDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The title row is a widget of its own; here only data rows count.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || index.row() < 0) return;
    QTableView::mouseDoubleClickEvent(event);
    if (fOnDblClick) fOnDblClick(this);
}

// ---------------------------------------------------------------- sort arrow

void TQXDBGrid::SetArrowFilled(bool value) {
    if (fArrowFilled == value) return;
    fArrowFilled = value;
    horizontalHeader()->viewport()->update();
}

bool TQXDBGrid::ArrowOnColumn(int column) {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || fModel->rowCount() == 0 || isColumnHidden(column)) return false;
    const QString field = ColumnFieldName(column);
    if (field.isEmpty()) return false;
    try {
        return field.toUpper() == OrderBy().toUpper();
    } catch (...) {
        // drawing never raises; a dataset without sort support has no arrow
        return false;
    }
}

void TQXDBGrid::DrawArrow(QPainter* painter, const QRect& titleCell) const {
    const int x = titleCell.right() + 1 - 12;
    const int y = (titleCell.height() - 8) / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // The title cell has been drawn: the arrow goes over it, within it.
    painter->setClipRect(titleCell, Qt::ReplaceClip);
    const QPen shadow(palette().color(QPalette::Dark));
    const QPen light(palette().color(QPalette::Light));
    painter->setPen(shadow);
    painter->setBrush(fArrowFilled ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    if (fAscending) {
        const QPoint triangle[3] = {{x, y}, {x + 8, y}, {x + 4, y + 8}};
        painter->drawPolygon(triangle, 3);
        painter->setPen(light);
        painter->drawLine(x + 9, y + 1, x + 5, y + 8);
    } else {
        const QPoint triangle[3] = {{x + 4, y}, {x + 8, y + 8}, {x, y + 8}};
        painter->drawPolygon(triangle, 3);
        painter->setPen(light);
        const QPoint line[4] = {{x + 1, y + 9}, {x + 9, y + 9}, {x + 9, y + 8}, {x + 5, y + 1}};
        painter->drawPolyline(line, 4);
    }
    painter->restore();
}

// ---------------------------------------------------------------- layout

void TQXDBGrid::SaveLayout() {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || fRegRootKey.isEmpty()) return;
    TRegIniFile ini(fRegRootKey);
    ini.WriteInteger(fRegSection, QStringLiteral("StorageVersion"), 1);
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < fModel->columnCount(); ++c) {
        const QString text = QStringLiteral("%1,%2,%3")
                                 .arg(header->visualIndex(c))
                                 .arg(ColumnWidth(c))
                                 .arg(header->isSectionHidden(c) ? 0 : 1);
        ini.WriteString(fRegSection, ColumnValueName(c), text);
    }
    ini.WriteString(fRegSection, QStringLiteral("OrderBy"), OrderBy());
    ini.WriteBool(fRegSection, QStringLiteral("Ascending"), Ascending());
}

int TQXDBGrid::ColumnWidth(int column) const {
    QHeaderView* header = horizontalHeader();
    if (!header->isSectionHidden(column)) return header->sectionSize(column);
    // A hidden column reads as 0 wide; it keeps its width to show again.
    const bool blocked = header->blockSignals(true);
    header->setSectionHidden(column, false);
    const int width = header->sectionSize(column);
    header->setSectionHidden(column, true);
    header->blockSignals(blocked);
    return width;
}

void TQXDBGrid::ReadOwnColumns(TRegIniFile& ini) {
    QHeaderView* header = horizontalHeader();
    QMap<QString, int> byPosition; // "%4.4d" of the stored position -> column
    for (int c = 0; c < fModel->columnCount(); ++c) {
        const QString text = ini.ReadString(fRegSection, ColumnValueName(c), QString());
        if (text.isEmpty()) continue;
        const QStringList parts = text.split(QLatin1Char(','));
        int position = header->visualIndex(c);
        int width = ColumnWidth(c);
        bool visible = !header->isSectionHidden(c);
        bool ok = false;
        int n = parts.value(0).trimmed().toInt(&ok);
        if (ok) position = n;
        n = parts.value(1).trimmed().toInt(&ok);
        if (ok) width = n;
        n = parts.value(2).trimmed().toInt(&ok);
        if (ok) visible = n != 0;
        const QString key = QString::asprintf("%4.4d", position);
        if (!byPosition.contains(key)) byPosition.insert(key, c);
        header->setSectionHidden(c, false);
        if (width >= 0) header->resizeSection(c, width);
        header->setSectionHidden(c, !visible);
    }
    int target = 0;
    for (int column : std::as_const(byPosition)) {
        header->moveSection(header->visualIndex(column), target);
        ++target;
    }
}

void TQXDBGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LocaleChange:
        ForgetContentsWidths();
        break;
    default:
        break;
    }
}

TQXDBGrid::TMeasureState TQXDBGrid::MeasureState() const {
    // the rows sizeHintForColumn measures: from the top row in view down to
    // the bottom one (all rows while hidden), then more around them up to the
    // header's precision; from the first row that is the first rows whatever
    // the bottom is
    QHeaderView* rows = verticalHeader();
    TMeasureState state;
    state.Rows = fModel->rowCount();
    state.Precision = horizontalHeader()->resizeContentsPrecision();
    state.HiddenRows = rows->hiddenSectionCount();
    state.Top = std::max(0, rows->visualIndexAt(0));
    state.Bottom = rows->visualIndexAt(viewport()->height());
    if (!isVisible() || state.Bottom == -1) state.Bottom = state.Rows - 1;
    if (state.Top == 0 && state.Precision > 0 && state.HiddenRows == 0) state.Bottom = -1;
    state.Font = font();
    state.Style = style();
    state.Delegate = itemDelegate();
    state.WordWrap = wordWrap();
    state.ShowGrid = showGrid();
    state.IconSize = iconSize();
    return state;
}

int TQXDBGrid::ContentsWidth(int column) {
    const TMeasureState state = MeasureState();
    if (!(state == fMeasureState)) {
        fContentsWidths.clear();
        fMeasureState = state;
    }
    QAbstractItemDelegate* delegate = itemDelegateForColumn(column);
    const auto it = fContentsWidths.constFind(column);
    if (it != fContentsWidths.constEnd() && it->first == delegate) return it->second;
    // a text repeated in the column is measured once
    QHash<TQXDBGridDelegate::TSizeKey, QSize> sizes;
    struct TRemember {
        TQXDBGridDelegate* delegate;
        ~TRemember() {
            if (delegate) delegate->fSizes = nullptr;
        }
    } remember{qobject_cast<TQXDBGridDelegate*>(delegate ? delegate : itemDelegate())};
    if (remember.delegate) remember.delegate->fSizes = &sizes;
    const int width = sizeHintForColumn(column);
    fContentsWidths.insert(column, {delegate, width});
    return width;
}

void TQXDBGrid::WidenColumnsToContents(int maxWidth) {
    QHeaderView* header = horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const int needed = std::min(maxWidth, std::max(ContentsWidth(column), header->sectionSizeHint(column)));
        if (header->sectionSize(column) < needed) header->resizeSection(column, needed);
    }
}

void TQXDBGrid::WidenColumnsToRowsInView(int maxWidth) {
    // sizeHintForColumn measures the rows in view only with a precision of 0;
    // a grid not yet shown has no rows in view and would have every row
    // measured: it measures the first rows a screen can show instead (a list
    // of thousands opens at its top)
    QHeaderView* header = horizontalHeader();
    const int precision = header->resizeContentsPrecision();
    int inView = 0;
    if (!isVisible()) {
        const QScreen* shownOn = screen();
        const int height = shownOn ? shownOn->availableGeometry().height() : 1080;
        inView = height / std::max(1, verticalHeader()->defaultSectionSize()) + 1;
    }
    header->setResizeContentsPrecision(inView);
    WidenColumnsToContents(maxWidth);
    header->setResizeContentsPrecision(precision);
}

void TQXDBGrid::RefitAfterChange() {
    // one refit for a burst of changes, after the view has laid out its new rows
    if (fRefitPending) return;
    fRefitPending = true;
    QTimer::singleShot(0, this, [this] {
        fRefitPending = false;
        // a hidden grid is fitted when it opens (LoadLayout)
        if (!isVisible() || !DataSet() || !DataSet()->Active()) return;
        executeDelayedItemsLayout();
        WidenColumnsToRowsInView();
    });
}

void TQXDBGrid::LoadLayout() {
    // a stored width (or none) never cuts what the column shows
    struct TWiden {
        TQXDBGrid* grid;
        ~TWiden() { grid->WidenColumnsToRowsInView(); }
    } widen{this};
    if (fRegRootKey.isEmpty()) return;
    TRegIniFile ini(fRegRootKey);
    // A section written in another layout format holds no columns for us.
    if (ini.ReadInteger(fRegSection, QStringLiteral("StorageVersion"), 0) != 0 && DataSet()) ReadOwnColumns(ini);
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || !QXDBGridSupportItems().Lookup(ds)) return; // nothing to sort
    const QString order = ini.ReadString(fRegSection, QStringLiteral("OrderBy"), QString());
    const bool ascending = ini.ReadBool(fRegSection, QStringLiteral("Ascending"), true);
    // The stored text can be anything, and a column the statement cannot sort
    // on (a field a join named "LicNr_1") fails: the list is then sorted on
    // its first field. Showing the window never fails on a stored layout.
    try {
        if (order.isEmpty()) {
            SetAscending(ascending);
            return;
        }
        // a list already sorted so is not read again (a large list takes a while)
        RefreshOrder();
        if (order.trimmed().compare(fOrderBy, Qt::CaseInsensitive) == 0 && ascending == fAscending) return;
        SetOrderBy(order);
        SetAscending(ascending);
        return;
    } catch (...) {
    }
    try {
        if (ds->Active() && ds->FieldCount() > 0) {
            SetOrderBy(ds->Fields(0).FieldName());
            SetAscending(ascending);
        }
    } catch (...) {
    }
}

#pragma once
// TQXDBGrid: the data grid of the programs. A table view over a query that
// sorts on a click on a column title (again: the other way round) and shows
// the sort arrow, keeps the current record when the order changes, follows
// typed text through the sorted column (incremental search) and stores its
// column layout and sort order in the registry.
//
// Sorting is done by the dataset, not by the view: a sort support item that
// knows the dataset's class reads or changes its order. The items register
// themselves in one process-wide list (TQXDBGridSupportItems).

#include "platform/db/DbDataSet.h"

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QStringList>
#include <QTableView>
#include <QVariantList>

#include <functional>

class QLabel;
class QStatusBar;
class TDataSetModel;
class TTimer;
class TQXDBGrid;

// ---------------------------------------------------------------- support items

// Reads and changes the order of one dataset class (the exact class; a
// descendant does not match). Registers itself on creation and removes itself
// when destroyed.
class TQXDBGridSupportItem {
public:
    explicit TQXDBGridSupportItem(const QMetaObject* dataSetClass);
    virtual ~TQXDBGridSupportItem();
    TQXDBGridSupportItem(const TQXDBGridSupportItem&) = delete;
    TQXDBGridSupportItem& operator=(const TQXDBGridSupportItem&) = delete;

    const QMetaObject* DataSetClass() const { return fDataSetClass; }

    // The current order of the dataset: the sort column (empty: none) and
    // its direction.
    virtual void GetOrder(TQXDBGrid* grid, TDataSet* dataSet, bool& ascending, QString& orderBy) = 0;
    // Sorts the dataset on the column in the direction.
    virtual void SetOrder(TQXDBGrid* grid, TDataSet* dataSet, bool ascending, const QString& orderBy) = 0;

private:
    const QMetaObject* fDataSetClass;
};

// The list of the support items; it does not own them.
class TQXDBGridSupportItems {
public:
    void Add(TQXDBGridSupportItem* item);
    void Remove(TQXDBGridSupportItem* item);
    // The item of the dataset's exact class; raises Exception
    // "QXDBGrid support item for '<class>' not found" when there is none.
    TQXDBGridSupportItem* Find(const TDataSet* dataSet) const;
    // The item of the data set's class, or nullptr: the grid cannot sort it.
    TQXDBGridSupportItem* Lookup(const TDataSet* dataSet) const;
    int Count() const { return int(fItems.size()); }

private:
    QList<TQXDBGridSupportItem*> fItems;
};

// The one list of the process.
TQXDBGridSupportItems& QXDBGridSupportItems();

// ---------------------------------------------------------------- the grid

// Fired before a new search text is applied. field: the field of the sort
// column (nullptr when the dataset has none of that name); key: the typed
// character, or QChar(0) when the text comes from code, Escape, a cursor key
// or the end of the search time. The handler may change newSearchText.
using TQXDBGridOnSearchText =
    std::function<void(TQXDBGrid* sender, TField* field, const QString& prevSearchText, QChar key, QString& newSearchText)>;

// The title row: draws the sort arrow above the sorted column.
class TQXDBGridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TQXDBGridHeader(TQXDBGrid* grid);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    TQXDBGrid* fGrid;
};

// The grid's cell delegate (also the base of a program's own): draws and
// sizes as QStyledItemDelegate. While the grid measures its columns, a cell
// of plain text takes the size of a cell of the same text and font measured
// before in that measure (a long list repeats its clubs, places and dates).
class TQXDBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    friend class TQXDBGrid;
    struct TSizeKey {
        QString Text;
        QFont Font;
        int Features = 0;
        int Direction = 0;
        bool operator==(const TSizeKey&) const = default;
    };
    friend size_t qHash(const TSizeKey& key, size_t seed) {
        return qHashMulti(seed, key.Text, key.Font, key.Features, key.Direction);
    }
    // set by the grid for one measure of its columns
    mutable QHash<TSizeKey, QSize>* fSizes = nullptr;
};

class TQXDBGrid : public QTableView {
    Q_OBJECT
public:
    // The search text is cleared after this long without a key.
    static constexpr int kSearchTimeout = 7000;

    explicit TQXDBGrid(QWidget* parent = nullptr);
    ~TQXDBGrid() override;

    // The dataset shown (its fields that are visible, as columns).
    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const;
    TDataSetModel* DataModel() const { return fModel; }

    // The sort column in upper case, and its direction; both are read from
    // the dataset on every read.
    QString OrderBy();
    bool Ascending();
    // Sorts on a column of the dataset: another column keeps the direction,
    // the same column reverses it. Only with an open dataset. A name that is
    // no column of the dataset raises EDatabaseError and the order stays.
    void SetOrderBy(const QString& value);
    void SetAscending(bool value);

    // Field names, separated by ";", that identify a record when the order
    // changes; all fields when empty.
    QString LocateFields() const;
    void SetLocateFields(const QString& value);

    bool ArrowFilled() const { return fArrowFilled; }
    void SetArrowFilled(bool value);

    // Registry key and section of the stored layout; an empty key stores nothing.
    QString RegRootKey() const { return fRegRootKey; }
    void SetRegRootKey(const QString& value) { fRegRootKey = value; }
    QString RegSection() const { return fRegSection; }
    void SetRegSection(const QString& value) { fRegSection = value; }

    QString SearchText() const { return fSearchText; }
    void SetSearchText(const QString& value) { ApplySearchText(value, QChar(0)); }
    const TQXDBGridOnSearchText& OnSearchText() const { return fOnSearchText; }
    void SetOnSearchText(TQXDBGridOnSearchText handler) { fOnSearchText = std::move(handler); }

    // A label or a status bar that shows the search text; any other widget
    // is accepted and shows nothing.
    QWidget* SearchDisplay() const { return fSearchDisplay; }
    void SetSearchDisplay(QWidget* control);

    // A double click on a data row (never on the title row).
    const std::function<void(TQXDBGrid*)>& OnDblClick() const { return fOnDblClick; }
    void SetOnDblClick(std::function<void(TQXDBGrid*)> handler) { fOnDblClick = std::move(handler); }

    // The timer that ends the incremental search.
    TTimer* SearchTimer() const { return fSearchTimer; }

    // Reads the stored columns and sort; the columns then show the texts of
    // the rows in view whole (WidenColumnsToRowsInView).
    void LoadLayout();
    void SaveLayout();
    // Widens every shown column that is narrower than its title or the texts
    // of the rows in view, up to maxWidth pixels; none is made narrower.
    // A column's texts are measured again only when the rows, their texts or
    // how they are drawn have changed since the last time.
    void WidenColumnsToContents(int maxWidth = 400);
    // The same for the texts of the rows in view only: what runs after rows
    // were added or changed while the grid is shown, and when it opens (cheap
    // on a long list). A grid not yet shown measures its first screenful.
    void WidenColumnsToRowsInView(int maxWidth = 400);

    virtual void UpdateSearchDisplay();
    virtual void ApplySearchText(const QString& newText, QChar key);

    // Used by the sort support items around a re-sort: remembers the current
    // record by the locate fields, and goes back to it afterwards.
    void RememberRecord();
    void RestoreRecord();

    // The order as last derived from the dataset (no new read).
    QString LastOrderBy() const { return fOrderBy; }
    // The registry value name of a column: dataset name + field name.
    QString ColumnValueName(int column) const;
    // The field name of a column.
    QString ColumnFieldName(int column) const;
    // The width of a column, also while it is hidden.
    int ColumnWidth(int column) const;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class TQXDBGridHeader;
    void RefreshOrder();
    void ReSort(bool ascending, const QString& orderBy);
    void TitleClick(int column);
    void SyncCurrentFromDataSet();
    // True when the arrow belongs above the column.
    bool ArrowOnColumn(int column);
    void DrawArrow(QPainter* painter, const QRect& titleCell) const;
    void ReadOwnColumns(class TRegIniFile& ini);
    // The width the texts of a column need (sizeHintForColumn), from the last
    // measure while nothing it depends on has changed.
    int ContentsWidth(int column);
    void ForgetContentsWidths() { fContentsWidths.clear(); }
    // Widens the columns to the rows in view once the view has taken in the
    // change (rows added, changed or read anew).
    void RefitAfterChange();

    TDataSetModel* fModel;
    TTimer* fSearchTimer;
    QString fOrderBy;
    bool fAscending = true;
    QString fLocateFields;
    QStringList fLocateList;
    QVariantList fLocateValues;
    bool fLocateValid = false;
    bool fArrowFilled = false;
    QString fRegRootKey;
    QString fRegSection;
    QString fSearchText;
    TQXDBGridOnSearchText fOnSearchText;
    QPointer<QWidget> fSearchDisplay;
    std::function<void(TQXDBGrid*)> fOnDblClick;
    bool fSyncing = false;
    bool fRefitPending = false;
    // What the measured widths depend on besides the rows and texts (whose
    // changes clear them): the rows measured, the font, the style, the
    // delegates and the view's settings.
    struct TMeasureState {
        int Top = 0, Bottom = 0, Rows = 0, Precision = 0, HiddenRows = 0;
        QFont Font;
        const void* Style = nullptr;
        const void* Delegate = nullptr;
        bool WordWrap = false, ShowGrid = false;
        QSize IconSize;
        bool operator==(const TMeasureState&) const = default;
    };
    TMeasureState MeasureState() const;
    TMeasureState fMeasureState;
    QHash<int, std::pair<const void*, int>> fContentsWidths; // column -> its delegate, its width
};

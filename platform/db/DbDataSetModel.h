#pragma once
// A read-only table model over a query or a table, for the data grids.
// Columns are the visible fields with their display labels. A query's rows
// come from its snapshot; a table's rows are fetched a page at a time in
// index order as the view scrolls (never the whole table at once). The
// model follows the dataset: it is reset when the dataset reports a change.

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

class TDataSet;
class TQuery;
class TTable;
class TField;

class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageSize = 200;

    explicit TDataSetModel(TDataSet* dataSet = nullptr, QObject* parent = nullptr);

    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const { return fDataSet; }

    // The field shown in a column (nullptr when out of range or closed).
    TField* ColumnField(int column) const;
    // Makes the row the dataset's current row.
    bool MoveDataSetTo(int row);
    // Re-reads everything (also done on every change notice of the dataset).
    void Reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    QVariant StoredValue(int row, int field) const;

    QPointer<TDataSet> fDataSet;
    QVector<int> fColumns;                 // field index per column
    QVector<QVector<QVariant>> fTableRows; // fetched table rows: rowid, values
    bool fTableAtEnd = true;
};

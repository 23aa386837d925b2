/*
 * Shows a dataset in a grid. Query rows are read from the query by number, while table rows are
 * loaded page by page into fTableRows, first by Reload and then by fetchMore. A DataChanged notice
 * rebuilds the columns and rows; a move of the current row does not. MoveDataSetTo works the other
 * way and makes a grid row the dataset's current one.
 */
#include "platform/db/DbDataSetModel.h"

#include "platform/db/DbQuery.h"
#include "platform/db/DbTable.h"

TDataSetModel::TDataSetModel(TDataSet* dataSet, QObject* parent) : QAbstractTableModel(parent) {
    SetDataSet(dataSet);
}

void TDataSetModel::SetDataSet(TDataSet* dataSet) {
    if (fDataSet) disconnect(fDataSet, nullptr, this, nullptr);
    fDataSet = dataSet;
    if (fDataSet) connect(fDataSet, &TDataSet::DataChanged, this, &TDataSetModel::Reload);
    Reload();
}

void TDataSetModel::Reload() {
    beginResetModel();
    fColumns.clear();
    fTableRows.clear();
    // Stays true for a query or a closed dataset, so that fetchMore has nothing to do there.
    fTableAtEnd = true;
    if (fDataSet && fDataSet->Active()) {
        for (int i = 0; i < fDataSet->FieldCount(); ++i)
            if (fDataSet->Fields(i).Visible()) fColumns << i;
        if (auto* table = qobject_cast<TTable*>(fDataSet.data())) {
            fTableRows = table->ReadRows(nullptr, kPageSize);
            // A short page means the end. A table of exactly kPageSize rows takes one more, empty
            // read to find that out.
            fTableAtEnd = fTableRows.size() < kPageSize;
        }
    }
    endResetModel();
}

// Maps a grid column to its field: with the second of three fields hidden, column 1 is field 2.
// The pointer must not be kept once the dataset closes.
TField* TDataSetModel::ColumnField(int column) const {
    if (!fDataSet || !fDataSet->Active() || column < 0 || column >= fColumns.size()) return nullptr;
    return &fDataSet->Fields(fColumns[column]);
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !fDataSet || !fDataSet->Active()) return 0;
    if (auto* query = qobject_cast<TQuery*>(fDataSet.data())) return query->RecordCount();
    return int(fTableRows.size());
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !fDataSet || !fDataSet->Active()) return 0;
    return int(fColumns.size());
}

QVariant TDataSetModel::StoredValue(int row, int field) const {
    if (auto* query = qobject_cast<TQuery*>(fDataSet.data())) return query->RowValue(row, field);
    if (row < 0 || row >= fTableRows.size()) return QVariant();
    // Slot 0 holds the row's bookmark number, so field values start at slot 1.
    return fTableRows[row].value(field + 1);
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return QVariant();
    const TField* f = ColumnField(index.column());
    if (!f) return QVariant();
    // The field gives its definition and index here, not its value, which would be that of the
    // current row.
    return FormatDisplayText(f->Def(), StoredValue(index.row(), f->Index()));
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Vertical) return section + 1;
    const TField* f = ColumnField(section);
    return f ? QVariant(f->DisplayLabel()) : QVariant();
}

bool TDataSetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !fTableAtEnd && qobject_cast<TTable*>(fDataSet.data());
}

void TDataSetModel::fetchMore(const QModelIndex& parent) {
    auto* table = qobject_cast<TTable*>(fDataSet.data());
    if (parent.isValid() || fTableAtEnd || !table || !table->Active()) return;
    // The last loaded row tells ReadRows where to continue; without one it starts at the
    // beginning.
    const QVector<QVariant> last = fTableRows.isEmpty() ? QVector<QVariant>() : fTableRows.last();
    const auto rows = table->ReadRows(fTableRows.isEmpty() ? nullptr : &last, kPageSize);
    fTableAtEnd = rows.size() < kPageSize;
    // An empty page must not reach beginInsertRows, whose last row is inclusive: 50 rows after 200
    // are announced as 200 to 249.
    if (rows.isEmpty()) return;
    beginInsertRows(QModelIndex(), int(fTableRows.size()), int(fTableRows.size() + rows.size()) - 1);
    fTableRows += rows;
    endInsertRows();
}

bool TDataSetModel::MoveDataSetTo(int row) {
    if (!fDataSet || !fDataSet->Active() || row < 0 || row >= rowCount()) return false;
    if (auto* query = qobject_cast<TQuery*>(fDataSet.data())) {
        // Grid rows count from 0, record numbers from 1.
        query->SetRecNo(row + 1);
        return true;
    }
    auto* table = qobject_cast<TTable*>(fDataSet.data());
    return table && table->GotoBookmark(TBookmark{fTableRows[row][0].toLongLong(), true});
}

#include "DbDataSetModel.h"

#include "DbQuery.h"
#include "DbTable.h"

TDataSetModel::TDataSetModel(TDataSet* dataSet, QObject* parent) : QAbstractTableModel(parent) {
    SetDataSet(dataSet);
}

void TDataSetModel::SetDataSet(TDataSet* dataSet) {
    if (dataSet_) disconnect(dataSet_, nullptr, this, nullptr);
    dataSet_ = dataSet;
    if (dataSet_) connect(dataSet_, &TDataSet::DataChanged, this, &TDataSetModel::Reload);
    Reload();
}

void TDataSetModel::Reload() {
    beginResetModel();
    columns_.clear();
    tableRows_.clear();
    tableAtEnd_ = true;
    if (dataSet_ && dataSet_->Active()) {
        for (int i = 0; i < dataSet_->FieldCount(); ++i)
            if (dataSet_->Fields(i).Visible()) columns_ << i;
        if (auto* table = qobject_cast<TTable*>(dataSet_.data())) {
            tableRows_ = table->ReadRows(nullptr, kPageSize);
            tableAtEnd_ = tableRows_.size() < kPageSize;
        }
    }
    endResetModel();
}

TField* TDataSetModel::ColumnField(int column) const {
    if (!dataSet_ || !dataSet_->Active() || column < 0 || column >= columns_.size()) return nullptr;
    return &dataSet_->Fields(columns_[column]);
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !dataSet_ || !dataSet_->Active()) return 0;
    if (auto* query = qobject_cast<TQuery*>(dataSet_.data())) return query->RecordCount();
    return int(tableRows_.size());
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !dataSet_ || !dataSet_->Active()) return 0;
    return int(columns_.size());
}

QVariant TDataSetModel::StoredValue(int row, int field) const {
    if (auto* query = qobject_cast<TQuery*>(dataSet_.data())) return query->RowValue(row, field);
    if (row < 0 || row >= tableRows_.size()) return QVariant();
    return tableRows_[row].value(field + 1);
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return QVariant();
    const TField* f = ColumnField(index.column());
    if (!f) return QVariant();
    return FormatDisplayText(f->Def(), StoredValue(index.row(), f->Index()));
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Vertical) return section + 1;
    const TField* f = ColumnField(section);
    return f ? QVariant(f->DisplayLabel()) : QVariant();
}

bool TDataSetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !tableAtEnd_ && qobject_cast<TTable*>(dataSet_.data());
}

void TDataSetModel::fetchMore(const QModelIndex& parent) {
    auto* table = qobject_cast<TTable*>(dataSet_.data());
    if (parent.isValid() || tableAtEnd_ || !table || !table->Active()) return;
    const QVector<QVariant> last = tableRows_.isEmpty() ? QVector<QVariant>() : tableRows_.last();
    const auto rows = table->ReadRows(tableRows_.isEmpty() ? nullptr : &last, kPageSize);
    tableAtEnd_ = rows.size() < kPageSize;
    if (rows.isEmpty()) return;
    beginInsertRows(QModelIndex(), int(tableRows_.size()), int(tableRows_.size() + rows.size()) - 1);
    tableRows_ += rows;
    endInsertRows();
}

bool TDataSetModel::MoveDataSetTo(int row) {
    if (!dataSet_ || !dataSet_->Active() || row < 0 || row >= rowCount()) return false;
    if (auto* query = qobject_cast<TQuery*>(dataSet_.data())) {
        query->SetRecNo(row + 1);
        return true;
    }
    auto* table = qobject_cast<TTable*>(dataSet_.data());
    return table && table->GotoBookmark(TBookmark{tableRows_[row][0].toLongLong(), true});
}

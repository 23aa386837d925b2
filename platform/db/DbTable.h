#pragma once
// A table with a current row that moves through the rows in the order of an
// index. A table never reads itself whole: every move is one or a few keyed
// statements ("the first row after this key in index order"), so finding or
// storing a row costs the same in a table of ten rows or of a hundred
// thousand. Rows tied on every index field are kept apart by their rowid.
// No statement stays open between calls.
//
// The old engine's habits kept: Edit on an empty table inserts; moving,
// switching the index or setting a range or filter first posts pending
// changes (or cancels when nothing was changed); Close cancels them; Last
// sets Eof, First sets Bof.

#include "platform/db/DbDataSet.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

// A row's place, valid as long as the row exists.
struct TBookmark {
    qint64 RowId = 0;
    bool Valid = false;
};

struct TFilterTerm {
    QString Field;
    QVariant Value;
};

class TTable : public TDataSet {
    Q_OBJECT
public:
    explicit TTable(QObject* parent = nullptr);
    ~TTable() override;

    void SetTableName(const QString& name);
    QString TableName() const { return fTableName; }
    // Kept for the callers that set them; the engine has one kind of table.
    void SetTableType(const QString& type) { fTableType = type; }
    QString TableType() const { return fTableType; }
    void SetTableLevel(int level) { fTableLevel = level; }
    int TableLevel() const { return fTableLevel; }

    // The layout for CreateTable; after Open the layout of the open table.
    TFieldDefs& FieldDefs() { return fFieldDefs; }
    TIndexDefs& IndexDefs() { return fIndexDefs; }

    // Creates the table from FieldDefs and IndexDefs, replacing one of that
    // name (the table is closed first).
    void CreateTable();
    bool Exists();
    void DeleteTable();
    void RenameTable(const QString& newName);
    void EmptyTable();

    // ------------------------------------------------------------ order
    // "" selects the primary index (rowid order when there is none). The
    // current row stays current; a range is cancelled.
    void SetIndexName(const QString& name);
    QString IndexName() const { return fIndexName; }
    // An order by fields "A;B" without a named index.
    void SetIndexFieldNames(const QString& fields);
    QString IndexFieldNames() const { return fIndexFieldNames; }
    // The fields of the current order (without the rowid).
    QStringList IndexFields() const;

    // ------------------------------------------------------------ moving
    void First() override;
    void Next() override;
    void Prior() override;
    void Last() override;
    // The last rows of the current order (within range and filter), at most
    // count, read with one statement and made current one after the other,
    // backwards, each followed by visit(): what a walk from Last with Prior
    // visits, without a statement per row. visit() only reads. Afterwards the
    // last row visited is current (none: no row, Bof and Eof).
    void VisitLastRows(int count, const std::function<void()>& visit);
    int RecordCount() override;
    bool IsEmpty() override;
    // Values for the leading fields of the current index (fewer than its
    // fields: a partial key). The first matching row in index order becomes
    // current; when none matches the position stays and the result is false.
    bool FindKey(const QVariantList& values);
    // Moves to the first row at or after the (partial) key; false (and Eof)
    // when there is none.
    bool FindNearest(const QVariantList& values);
    bool Locate(const QString& fields, const QVariantList& values, TLocateOptions options = 0) override;
    using TDataSet::Locate;

    // Limits the rows to the keys from start to end on the leading fields
    // of the current index, and moves to the first.
    void SetRange(const QVariantList& start, const QVariantList& end);
    void CancelRange();
    // A range on one key for a short look at its rows (RecordCount,
    // VisitLastRows): unlike SetRange it reads no row to position on the
    // range, and ending it reads none either. The current row stays where it
    // was, or becomes the last row visited.
    void SetKeyRangeForLook(const QVariantList& key);
    void EndKeyRangeForLook();
    bool HasRange() const { return !fRangeStart.isEmpty(); }

    // Limits the rows to those whose fields equal the values (bound, never
    // parsed; a text "" also matches NULL) and moves to the first.
    void SetFilter(const QList<TFilterTerm>& terms);
    void CancelFilter();
    bool Filtered() const { return !fFilter.isEmpty(); }

    TBookmark GetBookmark() const;
    // False (position unchanged) when the row is gone or outside range/filter.
    bool GotoBookmark(const TBookmark& bookmark);
    // Re-reads the current row; when another program deleted it, the next
    // row by key (or the last) becomes current.
    void Refresh();

    // ------------------------------------------------------------ changing
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return fModified; }

    // For views (TDataSetModel): up to count rows after the row with this
    // rowid and values (none: from the first), in index order, each as
    // rowid followed by the field values. Not the current row.
    QVector<QVector<QVariant>> ReadRows(const QVector<QVariant>* afterRow, int count);

protected:
    void DoOpen() override;
    void DoClose() override;
    QVariant FieldValue(int index) const override;
    void SetFieldValue(int index, const QVariant& stored) override;
    void AfterRollback() override;
    void CloseIfOnTable(const QString& table) override;
    void RefreshIfOnTable(const QString& table) override;
    QString DataSetName() const override;

private:
    struct OrderCol {
        QString Sql;      // quoted name, with COLLATE when case-insensitive
        int Field;        // index into the fields, -1 for the rowid
        bool Desc;
        bool IsText;
    };
    struct Condition {
        QString Sql;
        QVariantList Values;
    };
    struct OrderSql {
        QVector<OrderCol> Order;
        QString Forward;
        QString Backward;
    };

    void CheckBrowseMode();
    void CheckEditing() const;
    void BuildOrder();
    const TIndexDef* CurrentIndex() const;
    Condition ExtraConditions() const;
    QString EqualSql(const OrderCol& col, const QVariant& value, QVariantList& binds, bool emptyMatchesNull) const;
    // The rows at or after (inclusive) or after a key of n values in the
    // order columns, walking forwards or backwards; at most limit rows.
    QVector<QVector<QVariant>> Probe(const QVector<QVariant>& key, int n, bool forward, bool inclusive,
                                     int limit, bool equalOnly = false);
    QVector<QVector<QVariant>> Select(const QString& where, const QVariantList& binds, const QString& orderBy,
                                      int limit);
    bool ReadRowId(qint64 rowId, bool withConditions);
    // The prepared statement of this table for a shape of statement (which
    // conditions and order, which fields an update sets), kept by the
    // database for the layout this table was opened with.
    TSqliteStatement& Statement(const QString& shape, const std::function<QString()>& sql);
    void Load(const QVector<QVariant>& row);
    void SetNoRow();
    QVector<QVariant> CurrentKey() const;
    QVariant StoredKeyValue(int orderIndex, const QVariant& value) const;
    // How many leading index fields the range holds to one value (0 without a range).
    int RangeFixedFields() const;
    // The transaction the current row was read in (0: none).
    quint64 fRowTransaction = 0;
    void AfterMove(bool found);

    QString fTableName;
    QString fTableType;
    int fTableLevel = 0;
    TFieldDefs fFieldDefs;
    TIndexDefs fIndexDefs;
    QString fIndexName;
    QString fIndexFieldNames;
    QVector<OrderCol> fOrder;
    QString fOrderForward;
    QString fOrderBackward;
    // the orders built on this layout (generations are unique over every
    // database), by index name and field names
    QHash<QString, OrderSql> fOrders;
    quint64 fOrdersGeneration = 0;
    QString fOrdersTable;
    QString fSelectList;
    quint64 fSelectListGeneration = 0;
    QString fSelectListTable;
    const TDatabase* fSelectListDb = nullptr;
    quint64 fLayoutGeneration = 0;
    bool fHasAutoInc = false;

    QVariantList fRangeStart;
    QVariantList fRangeEnd;
    QList<TFilterTerm> fFilter;

    QVector<QVariant> fBuffer;
    QVector<QVariant> fSaved;
    QVector<bool> fChanged;
    qint64 fRowId = 0;
    bool fHasRow = false;
    bool fSavedHasRow = false;
    qint64 fSavedRowId = 0;
    bool fModified = false;
};

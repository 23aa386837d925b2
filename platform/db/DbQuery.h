#pragma once
// A query: SQL text as lines with ":name" parameters. Open reads the whole
// result at once and finalises the statement, so an open query is a snapshot
// that holds no lock; changing the tables behind it does not change it.
// Duplicate column names in a result are renamed as the old engine did:
// the second "LicNr" becomes "LicNr_1", the third "LicNr_2".

#include "platform/db/DbDataSet.h"

#include <QStringList>
#include <QVariantList>

class TParam {
public:
    explicit TParam(const QString& name = QString()) : fName(name) {}
    const QString& Name() const { return fName; }

    // The value as it will be bound.
    QVariant Value() const { return fValue; }
    bool Bound() const { return fBound; }
    bool IsNull() const { return !fValue.isValid() || fValue.isNull(); }

    // A bool is bound as 0/1, a QDate as 'YYYY-MM-DD', a QDateTime as
    // 'YYYY-MM-DD HH:MM:SS'. A text is bound as given.
    void SetValue(const QVariant& value);
    void SetAsString(const QString& value) { SetValue(QVariant(value)); }
    void SetAsInteger(qint64 value) { SetValue(QVariant(value)); }
    void SetAsFloat(double value) { SetValue(QVariant(value)); }
    void SetAsBoolean(bool value) { SetValue(QVariant(value)); }
    // A day number as date and time text; 0 binds NULL.
    void SetAsDateTime(double dayNumber);
    // A day number as date text; 0 binds NULL.
    void SetAsDate(double dayNumber);
    // Binds NULL.
    void Clear();

private:
    QString fName;
    QVariant fValue;
    bool fBound = false;
};

class TQuery : public TDataSet {
    Q_OBJECT
public:
    explicit TQuery(QObject* parent = nullptr);
    ~TQuery() override;

    // The statement lines; changing them through SetSQL closes the query.
    QStringList& SQL() { return fSql; }
    const QStringList& SQL() const { return fSql; }
    void SetSQL(const QStringList& lines);
    void SetSQL(const QString& text) { SetSQL(QStringList{text}); }

    // Parameters of the current text, in order of first use.
    QList<TParam>& Params();
    int ParamCount() { return int(Params().size()); }
    // Throws EDatabaseError when the text has no such parameter.
    TParam& ParamByName(const QString& name);

    // Checks the statement (prepares it once).
    void Prepare();
    // Runs a statement that returns no rows; the rows affected.
    int ExecSQL();
    int RowsAffected() const { return fRowsAffected; }

    void First() override;
    void Next() override;
    void Prior() override;
    void Last() override;
    int RecordCount() override;
    bool IsEmpty() override;
    bool Locate(const QString& fields, const QVariantList& values, TLocateOptions options = 0) override;
    using TDataSet::Locate;
    // 1-based number of the current row; 0 when there is none.
    int RecNo() const;
    void SetRecNo(int recNo);

    // For views: the value of a field in any row of the snapshot.
    QVariant RowValue(int row, int field) const;

protected:
    void DoOpen() override;
    void DoClose() override;
    QVariant FieldValue(int index) const override;
    QString DataSetName() const override;

private:
    void Bind(class QSqlQuery& q, const QStringList& names);
    void SyncParams();

    QStringList fSql;
    QString fParsedText;
    QList<TParam> fParams;
    // The number of rows and the value of a field in one of them.
    int RowCount() const { return fColumns > 0 ? int(fValues.size() / fColumns) : 0; }
    const QVariant& Value(int row, int field) const { return fValues[qsizetype(row) * fColumns + field]; }

    // The rows one after the other in one list, fColumns values a row: a row
    // read costs no allocation of its own.
    QVector<QVariant> fValues;
    int fColumns = 0;
    int fCurrent = -1;
    int fRowsAffected = 0;
};

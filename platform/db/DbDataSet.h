#pragma once
// The common base of tables and queries: fields addressed by name, a current
// row, Eof/Bof, First/Next/Prior/Last, and a change notice for views.

#include "platform/db/DbDatabase.h"
#include "platform/db/DbTypes.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class TDataSet;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum TLocateOption : int {
    loCaseInsensitive = 1 << 0,
    loPartialKey = 1 << 1,
    // text values compare without their leading blanks (right-aligned codes)
    loIgnoreLeadingBlanks = 1 << 2,
};
using TLocateOptions = int;

// One field of the current row. Fields live while their dataset is open;
// a reference from FieldByName is not to be kept across Close/Open.
class TField {
public:
    TField(TDataSet* dataSet, int index, const TFieldDef& def) : fDs(dataSet), fIndex(index), fDef(def) {}

    const QString& FieldName() const { return fDef.Name; }
    TFieldType DataType() const { return fDef.DataType; }
    int Size() const { return fDef.Size; }
    const TFieldDef& Def() const { return fDef; }
    int Index() const { return fIndex; }
    TDataSet* DataSet() const { return fDs; }

    // The caption a grid shows; the field name unless one was set.
    QString DisplayLabel() const;
    void SetDisplayLabel(const QString& label);
    bool Visible() const;
    void SetVisible(bool visible);

    // The stored value (see DbTypes.h).
    QVariant Value() const;
    // True for NULL, and for an empty text (a text is never NULL for us).
    bool IsNull() const;
    // Whether a value read from the field counts as NULL: no value, or an
    // empty text in a text field (a text is never NULL for the program).
    bool IsNull(const QVariant& value) const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    // A day number: days since 30-12-1899 with the time as fraction; 0 for no date.
    double AsDateTime() const;
    QByteArray AsBytes() const;
    // The text a grid shows (see TDisplayFormatter).
    QString DisplayText() const;

    // Setters need the dataset in Edit or Insert state; values are converted
    // to the stored form at once (a text is cut to size and loses its
    // trailing blanks, a day number 0 clears a date).
    void SetValue(const QVariant& value);
    void SetAsString(const QString& value);
    void SetAsInteger(qint64 value);
    void SetAsFloat(double value);
    void SetAsBoolean(bool value);
    void SetAsDateTime(double dayNumber);
    void SetAsBytes(const QByteArray& value);
    void Clear();

private:
    TDataSet* fDs;
    int fIndex;
    TFieldDef fDef;
};

// Turns a stored value into the text a grid shows. The default writes dates
// as dd-mm-yyyy, numbers with up to 15 digits and logicals as True/False;
// a program may install its own (its number and date format).
using TDisplayFormatter = std::function<QString(const TFieldDef& def, const QVariant& stored)>;
void SetDisplayFormatter(TDisplayFormatter formatter);
QString FormatDisplayText(const TFieldDef& def, const QVariant& stored);

class TDataSet : public QObject {
    Q_OBJECT
public:
    explicit TDataSet(QObject* parent = nullptr);
    ~TDataSet() override;

    void SetDatabase(TDatabase* db);
    TDatabase* Database() const { return fDatabase; }

    void Open();
    void Close();
    bool Active() const { return fState != TDataSetState::dsInactive; }
    void SetActive(bool on) { on ? Open() : Close(); }
    TDataSetState State() const { return fState; }

    int FieldCount() const { return int(fFields.size()); }
    TField& Fields(int i);
    // Case-insensitive; throws EDatabaseError when there is no such field.
    TField& FieldByName(const QString& name);
    TField* FindField(const QString& name);
    QStringList FieldNames() const;

    // Display settings kept by field name across Close/Open.
    void SetDisplayLabel(const QString& field, const QString& label);
    QString DisplayLabel(const QString& field) const;
    void SetFieldVisible(const QString& field, bool visible);
    bool FieldVisible(const QString& field) const;

    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual void Last() = 0;
    bool Eof() const { return fEof; }
    bool Bof() const { return fBof; }
    virtual int RecordCount() = 0;
    virtual bool IsEmpty() = 0;
    // The first row (from the start) whose fields ("A;B") equal the values;
    // loPartialKey: a text starts with the value; loCaseInsensitive. The row
    // found becomes current; when none is found the position stays.
    virtual bool Locate(const QString& fields, const QVariantList& values, TLocateOptions options = 0) = 0;
    bool Locate(const QString& field, const QVariant& value, TLocateOptions options = 0) {
        return Locate(field, QVariantList{value}, options);
    }

    // Views are not told of changes while controls are disabled; one notice
    // follows the last EnableControls.
    void DisableControls() { ++fDisableCount; }
    void EnableControls();
    bool ControlsDisabled() const { return fDisableCount > 0; }

signals:
    // The rows or the fields changed (opened, closed, posted, deleted, reordered).
    void DataChanged();
    // The current row moved.
    void RowChanged();

protected:
    friend class TField;
    friend class TDatabase;
    virtual void DoOpen() = 0;
    virtual void DoClose() = 0;
    virtual QVariant FieldValue(int index) const = 0;
    virtual void SetFieldValue(int index, const QVariant& stored);
    // Called by the database after a rollback: re-read the current row.
    virtual void AfterRollback() {}
    virtual void CloseIfOnTable(const QString&) {}
    virtual void RefreshIfOnTable(const QString&) {}
    void CheckActive() const;
    virtual QString DataSetName() const = 0;

    void SetupFields(const TFieldDefs& defs);
    void ClearFields();
    void NotifyChanged();
    void NotifyRow();

    QPointer<TDatabase> fDatabase;
    TDataSetState fState = TDataSetState::dsInactive;
    bool fEof = true;
    bool fBof = true;

private:
    std::vector<std::unique_ptr<TField>> fFields;
    QHash<QString, int> fFieldIndex;   // lower-case name -> index, of fSpellingFields
    // The names as callers spell them -> index (-1: no such field), so that a
    // name asked for again is neither lower-cased nor searched again. Kept
    // across Close/Open while the fields stay the same (a table opened anew).
    QHash<QString, int> fFieldBySpelling;
    QStringList fSpellingFields;
    QHash<QString, QString> fLabels;
    QHash<QString, bool> fVisible;
    int fDisableCount = 0;
    bool fChangePending = false;
};

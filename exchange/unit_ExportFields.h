#pragma once
// Which fields of a list (the shooter list QNAW2, the club list QVER2) its
// CSV export writes, in which order, with which separator and whether a
// title line comes first. The last choice per list is kept in
// "ExportFields.ini" beside the program, in a section named after the list.

#include <QString>
#include <QStringList>
#include <QList>

// The caption the field chooser and the CSV title line show for a field:
// the Dutch label of the known fields (the name compared without regard to
// case; "LicNr_1", "Discipline_2", ... as their first field), else
// ownLabel.
QString ExportFieldLabel(const QString& fieldName, const QString& ownLabel);

// "ExportFields.ini" beside the program.
QString ExportFieldsIniFile();

struct TExportFieldChoice {
    bool includeHeaders = false;
    QString separator = QStringLiteral(";");
    QStringList fields;

    // Reads the section over the current values: "IncludingHeaders" and
    // "Separator" when present; the fields "Field0".."Field<FieldCount-1>"
    // that are in `known` (all when known is empty), in their order.
    void Load(const QString& iniFile, const QString& section, const QStringList& known = {});
    // Writes the section in one save: IncludingHeaders, Separator,
    // FieldCount and Field0.., replacing what the section held.
    void Save(const QString& iniFile, const QString& section) const;
};

// The chosen-field list of the field chooser: field names in export order.
// A view shows at least one (empty) row; an empty list is no field at all.
class TChosenFields {
public:
    const QStringList& Fields() const { return fFields; }
    void SetFields(const QStringList& fields) { fFields = fields; }
    int Count() const { return int(fFields.size()); }

    // Inserts the names, in their order, before row `at` (past the end:
    // appended); rows from `at` on move down.
    void Insert(const QStringList& names, int at);
    // Removes the rows (row numbers in any order; unknown rows ignored).
    void Remove(QList<int> rows);
    // Moves the rows one place up (delta -1) or down (+1) when all of them
    // can move; returns the rows where they now stand.
    QList<int> Move(QList<int> rows, int delta);

private:
    QStringList fFields;
};

// The folder a screen export starts in: the match folder + "Export/Data"
// for a table format, + "Export/Csv" for CSV.
QString DefaultScreenExportFolder(const QString& matchFolder, bool csv);
// The folder after the user chose another format: the default folder of the
// other kind becomes the default of the new one (compared without regard to
// case and to the kind of slash); any other folder stays.
QString ToggledScreenExportFolder(const QString& folder, const QString& matchFolder, bool csv);
// The file in the folder: one separator between them, also when the folder
// ends with "/" or "\".
QString FileInExportFolder(const QString& folder, const QString& fileName);

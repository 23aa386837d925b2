#pragma once
// Table layouts as lines of text ("LicNr VARCHAR(8)(8) required", "PrimaryIndex
// on LicNr;Discipline primary unique"), so a test compares a whole layout
// with the expected one in a single readable diff.
#include "platform/db/DbTypes.h"

#include <QString>
#include <QStringList>

#include <vector>

struct FieldLayout {
    QString name;
    TFieldType type;
    int size = 0;
    bool required = false;
};

inline QString Describe(const TFieldDef& d) {
    return QStringLiteral("%1 %2(%3)%4")
        .arg(d.Name, d.DeclaredType())
        .arg(d.Size)
        .arg(d.Required ? QStringLiteral(" required") : QString());
}

inline QStringList Describe(const std::vector<FieldLayout>& fields) {
    QStringList out;
    for (const FieldLayout& f : fields) out << Describe(TFieldDef(f.name, f.type, f.size, f.required));
    return out;
}

inline QStringList Describe(const TFieldDefs& defs) {
    QStringList out;
    for (const TFieldDef& d : defs) out << Describe(d);
    return out;
}

// In the order of definition.
inline QStringList Describe(const TIndexDefs& defs) {
    QStringList out;
    for (const TIndexDef& d : defs)
        out << QStringLiteral("%1 on %2%3%4%5")
                   .arg(d.Name, d.Fields, d.IsPrimary() ? QStringLiteral(" primary") : QString(),
                        d.IsUnique() ? QStringLiteral(" unique") : QString(),
                        d.CaseInsensitive() ? QStringLiteral(" nocase") : QString());
    return out;
}

#pragma once
// Rows for every column of a match table, made from its layout: row n gets
// the licence "100000+n" (right-aligned in 8), club code n+1, discipline "LG",
// and plain values of each type otherwise. Used to fill a match for the copy,
// rebuild and benchmark runs.
#include "platform/db/DbDatabase.h"

#include <QVariantMap>

inline void AddSampleRows(TDatabase& db, const QString& table, int count, int first = 0) {
    const TFieldDefs fields = db.ReadFieldDefs(table);
    QStringList names, params;
    for (int i = 0; i < fields.Count(); ++i) {
        names << QLatin1Char('"') + fields[i].Name + QLatin1Char('"');
        params << QStringLiteral(":p%1").arg(i);
    }
    const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                            .arg(table, names.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    TTransaction transaction(db);
    for (int n = first; n < first + count; ++n) {
        QVariantMap values;
        for (int i = 0; i < fields.Count(); ++i) {
            const TFieldDef& f = fields[i];
            QVariant v;
            switch (f.DataType) {
            case TFieldType::ftString:
            case TFieldType::ftMemo:
                if (f.Name.compare(QLatin1String("LicNr"), Qt::CaseInsensitive) == 0)
                    v = QStringLiteral("%1").arg(100000 + n, 8);
                else if (f.Name.compare(QLatin1String("VerCode"), Qt::CaseInsensitive) == 0)
                    v = QStringLiteral("%1").arg(n + 1, 8);
                else if (f.Name.compare(QLatin1String("Discipline"), Qt::CaseInsensitive) == 0)
                    v = QStringLiteral("LG");
                else
                    v = QStringLiteral("T%1").arg(n).left(f.Size > 0 ? f.Size : 20);
                break;
            case TFieldType::ftBoolean: v = n % 2; break;
            case TFieldType::ftFloat:
            case TFieldType::ftBCD: v = (n % 100) * 0.5; break;
            case TFieldType::ftDate: v = QStringLiteral("2024-01-01"); break;
            case TFieldType::ftDateTime: v = QStringLiteral("2024-01-01 10:00:00"); break;
            case TFieldType::ftTime: v = QStringLiteral("10:00:00"); break;
            case TFieldType::ftBlob: v = QByteArray(); break;
            default: v = n % 100 + 1; break;
            }
            values.insert(QStringLiteral("p%1").arg(i), v);
        }
        db.ExecSQL(sql, values);
    }
    transaction.Commit();
}
